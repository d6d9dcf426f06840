#!/usr/bin/python3
"""Writes tests/fixtures/ml/numpy-random.txt: what NumPy's legacy generator (numpy.random.seed
and numpy.random.randn, python3-numpy 1.24) draws for a few seeds and shapes, for the tests of
the NumPy-compatible random source. Run again with Debian's python3 (it has numpy); the file is
committed. Every value is written with repr(), so it reads back to the same double.

Lines (one record each):
  key SEED k0 k1 k2 k623            state words right after seeding
  words SEED w...                   the first 8 raw 32-bit words
  randn SEED N INDEX:VALUE ...      randn(N) at the listed flat indices (all of them when short)
  cached SEED N VALUE               the normal value randn(N) leaves cached (N odd)
  normal SEED MEAN STDEV v...       normal(MEAN, STDEV, 5)
"""

import os
import numpy as np

SEEDS = [0, 1, 42, 2024, 4294967295]
COUNTS = [1, 3, 5, 15, 16, 20, 16384]


def picked_indices(n):
    if n <= 32:
        return list(range(n))
    picked = set(range(16)) | set(range(n - 16, n)) | set(range(0, n, 509))
    return sorted(picked)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, '..', 'tests', 'fixtures', 'ml', 'numpy-random.txt')
    lines = ['# numpy ' + np.__version__ + ', legacy RandomState; see scripts/make-numpy-random-fixture.py']
    for seed in SEEDS:
        rs = np.random.RandomState(seed)
        key = rs.get_state()[1]
        lines.append('key %d %d %d %d %d' % (seed, key[0], key[1], key[2], key[623]))
        rs = np.random.RandomState(seed)
        words = rs.randint(0, 2**32, size=8, dtype=np.uint32)
        lines.append('words %d ' % seed + ' '.join(str(int(w)) for w in words))
        for n in COUNTS:
            np.random.seed(seed)
            values = np.random.randn(n)
            parts = ['%d:%r' % (i, float(values[i])) for i in picked_indices(n)]
            lines.append('randn %d %d ' % (seed, n) + ' '.join(parts))
            if n % 2 == 1:
                state = np.random.get_state()
                assert state[3] == 1
                lines.append('cached %d %d %r' % (seed, n, float(state[4])))
        rs = np.random.RandomState(seed)
        values = rs.normal(0.5, 2.0, 5)
        lines.append('normal %d 0.5 2.0 ' % seed + ' '.join('%r' % float(v) for v in values))
    with open(out, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
