// A 20-step text-to-image run of the tiny test model set (64 x 64 latents) through the
// generation entry, against the same steps written as one plain loop over the model parts
// (encode both prompts, 20 U-Net calls with guidance and the DPM-Solver step, decode), in the
// same run; both give the same image bytes (checked before timing). One thread and every core
// for the models' operations. Also the validated unpacking of a 200 MB package against
// minizip's unchecked extraction of the whole archive, the same file, the same bytes written.

#include "core/ml/diffusion/BPETokenizer.h"
#include "core/ml/diffusion/DPMSolverMultistepScheduler.h"
#include "core/ml/diffusion/Decoder.h"
#include "core/ml/diffusion/NumPyRandomSource.h"
#include "core/ml/diffusion/StableDiffusionPipeline.h"
#include "core/ml/diffusion/TextEncoder.h"
#include "core/ml/diffusion/Unet.h"
#include "core/ml/generation/MNMLStableDiffusion.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ml/ModelConfiguration.h"
#include "platform/zip/ZipUnpacker.h"
#include "tests/support/TinyModelSet.h"

#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrompt = "a fox";
constexpr std::uint32_t kSeed = 42;
constexpr std::int64_t kSteps = 20;

// One folder for the whole process, made on the first call and shared by the model set, the
// package and the unpacked tree. mkdtemp writes its random letters over the XXXXXX in the buffer
// it is given, so the pattern has to be a writable std::string and not a literal. An empty path
// stands for a failed mkdtemp.
const fs::path& scratch()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "mondrel-generation-bench-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        return fs::path(made ? made : "");
    }();
    return folder;
}

struct RemoveScratch {
    ~RemoveScratch()
    {
        std::error_code ignored;
        fs::remove_all(scratch(), ignored);
    }
} g_removeScratch;

// Written once and then reused by both sides, so they load the same files. An empty path means
// that the set could not be written.
const fs::path& modelSet()
{
    static const fs::path folder = [] {
        const fs::path set = scratch() / "tiny";
        if (!tinymodels::writeTinyModelSet(set).ok())
            return fs::path();
        return set;
    }();
    return folder;
}

// A null image becomes an empty vector, the value that every failure on either side ends in and
// that sameImages refuses.
std::vector<std::uint8_t> bytesOf(const platform::Image& image)
{
    return image.isNull() ? std::vector<std::uint8_t>() : image.copyBytes();
}

// The entry hands its result to a completion, so the call is turned into a blocking one: the
// lambda fills the two locals by reference and the main run loop is driven here until done is set.
// A run that ends without an image gives an empty vector. The guidance of 10, the seed and the
// empty negative prompt are the values plainLoop uses too.
std::vector<std::uint8_t> throughTheEntry(MNMLStableDiffusion& entry)
{
    std::optional<platform::Image> result;
    bool done = false;
    entry.generateImage(kPrompt, "", modelSet(), kSteps, 10.0f, kSeed, false, false, false, {},
        [&](std::optional<platform::Image> image, std::optional<std::string>, std::optional<std::string>) {
            result = std::move(image);
            done = true;
        });
    platform::RunLoop::main().runUntil([&] { return done; }, 600);
    return result ? bytesOf(*result) : std::vector<std::uint8_t>();
}

// The plain loop: the parts called one after the other, nothing cached between runs but the
// loaded models (as the entry keeps its pipeline).
struct PlainParts {
    // The three are filled together or not at all, so plainLoop tests only this one before it uses
    // the others.
    std::optional<TextEncoder> textEncoder;
    std::optional<Unet> unet;
    std::optional<Decoder> decoder;
};

// Loaded on the first call, which sameImages makes before the timing loop, so loading is not part
// of the measured time.
PlainParts& plainParts()
{
    static PlainParts parts = [] {
        PlainParts made;
        const StableDiffusionPipeline::ResourceURLs urls(modelSet());
        auto tokenizer = BPETokenizer::create(urls.mergesURL, urls.vocabURL);
        if (!tokenizer)
            return made;
        platform::ml::ModelConfiguration configuration;
        configuration.computeUnits = platform::ml::ComputeUnits::cpuAndGPU;
        made.textEncoder.emplace(std::move(*tokenizer), urls.textEncoderURL, configuration);
        made.unet.emplace(Unet::modelAt(urls.unetURL, configuration));
        made.decoder.emplace(urls.decoderURL, configuration);
        return made;
    }();
    return parts;
}

// An empty vector is returned as soon as one part fails.
std::vector<std::uint8_t> plainLoop()
{
    PlainParts& parts = plainParts();
    if (!parts.textEncoder)
        return {};
    auto prompt = parts.textEncoder->encode(kPrompt);
    auto negative = parts.textEncoder->encode("");
    if (!prompt || !negative)
        return {};
    // [negative; prompt] as [2, L, D], then [2, D, 1, L].
    const std::int64_t l = prompt->dimension(1), d = prompt->dimension(2);
    // Left uninitialized because the loops below write every element.
    FloatShapedArray hidden = FloatShapedArray::uninitialized({2, d, 1, l});
    for (std::int64_t b = 0; b < 2; ++b) {
        const FloatShapedArray& source = b == 0 ? *negative : *prompt;
        // Swaps the token and feature axes while copying. With l = 3 and d = 2, token 2, feature 1
        // of the prompt (b = 1) is read from 2 * 2 + 1 = 5 and written to (1 * 2 + 1) * 3 + 2 =
        // 11, the last of the 12 elements.
        for (std::int64_t li = 0; li < l; ++li)
            for (std::int64_t di = 0; di < d; ++di)
                hidden[std::size_t((b * d + di) * l + li)] = source[std::size_t(li * d + di)];
    }
    // Created anew for each call because the scheduler gathers model outputs as it steps; one kept
    // from an earlier run would bring that run's history along. The settings have to agree with
    // those behind the entry, or the two images can differ and sameImages stops the benchmark.
    auto scheduler = DPMSolverMultistepScheduler::create(kSteps, 1000, BetaSchedule::scaledLinear, 0.00085f, 0.012f,
        TimeStepSpacing::linspace);
    if (!scheduler)
        return {};
    // A new source with the same seed makes each call start from the same noise, so repeated calls
    // can be compared byte for byte.
    NumPyRandomSource random(kSeed);
    const std::int64_t shape[] {1, 4, 64, 64};
    FloatShapedArray latent = random.gaussianArray(shape, 0.0, (*scheduler)->initNoiseSigma())->converted<float>();
    // Both buffers are allocated once and overwritten in each step; only the latent is replaced.
    FloatShapedArray doubled = FloatShapedArray::uninitialized({2, 4, 64, 64});
    FloatShapedArray guided = FloatShapedArray::uninitialized({1, 4, 64, 64});
    for (std::int64_t t : (*scheduler)->calculateTimesteps(std::nullopt)) {
        // The same latent fills both halves of the batch, the second starting at 1 * 4 * 64 * 64 =
        // 16384. The halves meet the negative and the prompt embedding in the order in which
        // hidden was filled.
        std::copy(latent.scalars().begin(), latent.scalars().end(), doubled.data());
        std::copy(latent.scalars().begin(), latent.scalars().end(), doubled.data() + latent.count());
        auto noise = parts.unet->noiseEstimate({doubled}, t, hidden);
        if (!noise)
            return {};
        const FloatShapedArray& n = noise->front();
        // The first half of the noise belongs to the negative prompt, the second to the prompt,
        // and the result moves from the one through the other by the guidance factor. With 0.2 and
        // 0.3 it is 0.2 + 10 * 0.1 = 1.2. Exchanging the halves in hidden would turn the guidance
        // away from the prompt.
        for (std::size_t i = 0; i < guided.count(); ++i)
            guided[i] = n[i] + 10.0f * (n[guided.count() + i] - n[i]);
        latent = (*scheduler)->step(guided, t, latent);
    }
    // The decoder gets the last model output the scheduler kept, not the latent after the last
    // step, which serves only when none was kept. The reference can point into the scheduler,
    // which therefore has to live until decode returns.
    const FloatShapedArray& denoised = (*scheduler)->modelOutputs().empty() ? latent : (*scheduler)->modelOutputs().back();
    auto images = parts.decoder->decode({denoised}, 0.18215f);
    return images && images->size() == 1 ? bytesOf(images->front()) : std::vector<std::uint8_t>();
}

// hardware_concurrency may return 0 when the number is unknown; the maximum keeps the count at 1
// or more.
int allThreads()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// One instance serves all the generation benchmarks, so what it loaded during the check is still
// there when the timing starts.
std::shared_ptr<MNMLStableDiffusion>& entry()
{
    static std::shared_ptr<MNMLStableDiffusion> made = MNMLStableDiffusion::create();
    return made;
}

// The comparison runs once, under the thread count of the first benchmark that gets here, and the
// later ones reuse its verdict. It also runs both sides once, which loads their models before any
// timing. The test for empty keeps two failed runs from counting as equal.
bool sameImages(benchmark::State& state)
{
    static const bool same = [] {
        const auto a = throughTheEntry(*entry());
        return !a.empty() && a == plainLoop();
    }();
    if (!same)
        state.SkipWithError("the entry and the plain loop do not give the same image");
    return same;
}

// The thread count is set before the check, so that the models' first run already has it.
void runGeneration(benchmark::State& state, int threads, bool plain)
{
    platform::ml::setComputeThreadCount(threads);
    if (!sameImages(state))
        return;
    for (auto _ : state) {
        auto bytes = plain ? plainLoop() : throughTheEntry(*entry());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["threads"] = threads;
}

void BM_TinyTextToImage20Steps_Entry_OneThread(benchmark::State& state) { runGeneration(state, 1, false); }
void BM_TinyTextToImage20Steps_PlainLoop_OneThread(benchmark::State& state) { runGeneration(state, 1, true); }
void BM_TinyTextToImage20Steps_Entry_AllThreads(benchmark::State& state) { runGeneration(state, allThreads(), false); }
void BM_TinyTextToImage20Steps_PlainLoop_AllThreads(benchmark::State& state) { runGeneration(state, allThreads(), true); }

// Wall time is what counts for the result, and the CPU time covers all threads of the process; the
// main thread's time alone would miss the work done on the others.
BENCHMARK(BM_TinyTextToImage20Steps_Entry_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TinyTextToImage20Steps_PlainLoop_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TinyTextToImage20Steps_Entry_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TinyTextToImage20Steps_PlainLoop_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// 200 MB in 40 files of 5 MB: noisy text-like bytes that deflate about three to one.
const std::string& package()
{
    // Built on the first call, which runUnpacking makes before its timing loop. The fixed seed
    // repeats the same contents in each run, and an empty path means that the archive could not be
    // created.
    static const std::string path = [] {
        const std::string file = (scratch() / "package.zip").string();
        zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
        if (!zip)
            return std::string();
        std::mt19937 random(5);
        std::string content(5 * 1000 * 1000, ' ');
        for (int f = 0; f < 40; ++f) {
            for (char& c : content)
                c = char('a' + random() % 12);
            zip_fileinfo info {};
            // The upper 16 bits of the external attributes carry the Unix mode, here a regular
            // file with 0644.
            info.external_fa = uLong(S_IFREG | 0644) << 16;
            const std::string name = "Unet.mlmodelc/weights-" + std::to_string(f) + ".bin";
            // The negative window size asks for raw deflate data without a zlib header, as zip
            // entries hold it. The 3 in the high byte of the version field marks the entry as made
            // on Unix, which is what gives the mode in the attributes its meaning.
            zipOpenNewFileInZip4(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 0, -MAX_WBITS,
                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0);
            zipWriteInFileInZip(zip, content.data(), unsigned(content.size()));
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
        return file;
    }();
    return path;
}

// minizip's whole-archive extraction with no checks: every entry written under its own name.
std::uint64_t uncheckedExtraction(const std::string& archive, const fs::path& folder)
{
    // The return value is the number of uncompressed bytes read, which runUnpacking compares with
    // the validated total; 0 means that the archive did not open.
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip)
        return 0;
    std::uint64_t total = 0;
    std::vector<char> buffer(1 << 20);
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        const fs::path target = folder / name;
        fs::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        unzOpenCurrentFile(zip);
        // A read returns 0 at the end of the entry and a negative number on an error, and both end
        // the loop. An entry of 5,000,000 bytes takes four full buffers of 1,048,576 and a fifth
        // read of 805,696.
        for (int got; (got = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()))) > 0;) {
            out.write(buffer.data(), got);
            total += std::uint64_t(got);
        }
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return total;
}

// Each way runs once untimed, and the timing starts only if both report the same total other than
// 0; the test for 0 keeps two failures from passing as agreement.
void runUnpacking(benchmark::State& state, bool validated)
{
    const std::string& archive = package();
    const fs::path folder = scratch() / "unpacked";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (archive.empty()) {
        state.SkipWithError("no package");
        return;
    }
    platform::zip::ZipLimits limits;
    // 1,073,741,824 bytes, well above the 200,000,000 of the package, so this limit does not end
    // the unpacking.
    limits.maximumTotalBytes = std::uint64_t(1) << 30;
    auto checked = platform::zip::ZipUnpacker::unpack(archive, folder.string(), limits);
    const std::uint64_t checkedBytes = checked ? checked->totalBytes : 0;
    // Removed between the two runs so that the second also writes into a new folder.
    fs::remove_all(folder, ignored);
    if (checkedBytes == 0 || uncheckedExtraction(archive, folder) != checkedBytes) {
        state.SkipWithError("the two extractions do not write the same bytes");
        return;
    }
    for (auto _ : state) {
        // Deleting the previous tree is kept out of the measured time, yet each iteration still
        // has to create its files anew.
        state.PauseTiming();
        fs::remove_all(folder, ignored);
        state.ResumeTiming();
        if (validated)
            benchmark::DoNotOptimize(platform::zip::ZipUnpacker::unpack(archive, folder.string(), limits).ok());
        else
            benchmark::DoNotOptimize(uncheckedExtraction(archive, folder));
    }
    fs::remove_all(folder, ignored);
    state.counters["threads"] = 1;
    // Throughput is counted in unpacked bytes: 3 iterations of 200,000,000 give 600,000,000.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(checkedBytes));
}

void BM_Unpack200MBPackage_Validated(benchmark::State& state) { runUnpacking(state, true); }
void BM_Unpack200MBPackage_UncheckedMinizip(benchmark::State& state) { runUnpacking(state, false); }

// The fixed count keeps the library from searching for one, which could call the function, and so
// its untimed preparation, several times.
BENCHMARK(BM_Unpack200MBPackage_Validated)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_Unpack200MBPackage_UncheckedMinizip)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);

} // namespace
