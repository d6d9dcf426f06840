#!/usr/bin/env python3
"""Draws the icon the desktop shows for Mondrel (its menus, task bar and file manager, named by
Icon=mondrel in the desktop entry) into resources/app/linux/icons/hicolor: a scalable SVG and
PNGs of 16 to 512 pixels, rendered from the SVG with librsvg's rsvg-convert. The icon is the
start-up window's, as its layers (drawn by draw-startup-window-images.py) stand once settled:
the same grid, fields and bars, from the same numbers. Run again after changing the icon; the
files are committed, and cmake --install puts them where the desktop looks."""
import importlib.util, os, subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "app", "linux", "icons", "hicolor")
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)

# The icon's layers are drawn by the start-up window's image script; it is loaded as a module.
startup_module = importlib.util.spec_from_file_location("startup", os.path.join(HERE, "draw-startup-window-images.py"))
startup = importlib.util.module_from_spec(startup_module)
startup_module.loader.exec_module(startup)


def rect(box, colour):
    x0, y0, x1, y1 = box
    return '  <rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>\n' % (x0, y0, x1 - x0, y1 - y0, colour)


def svg():
    m, side, radius = startup.MARGIN, startup.SIDE, startup.RADIUS
    # The icon's square fills the picture: the margin the start-up window keeps for its shadow
    # is left out.
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">\n'
            % (side, side, m, m, side, side))
    text += '<defs><clipPath id="square"><rect x="%d" y="%d" width="%d" height="%d" rx="%.2f"/></clipPath></defs>\n' % (
        m, m, side, side, radius)
    text += '<g clip-path="url(#square)">\n'
    # In the order the layers stack: the board, the long bars, the fields, the short bars.
    text += rect(startup.box(0, 0, 10, 10), startup.BAR)
    for box in startup.MAIN_BARS:
        text += rect(box, startup.BAR)
    for box, colour in startup.CELLS:
        text += rect(box, colour)
    for box in startup.SMALL_BARS:
        text += rect(box, startup.BAR)
    text += '</g>\n</svg>\n'
    return text


def main():
    scalable = os.path.join(OUT, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    path = os.path.join(scalable, "mondrel.svg")
    with open(path, "w") as out:
        out.write(svg())
    for size in SIZES:
        folder = os.path.join(OUT, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", os.path.join(folder, "mondrel.png"), path],
                       check=True)


if __name__ == "__main__":
    main()
