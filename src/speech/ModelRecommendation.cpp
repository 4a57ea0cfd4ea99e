#include "speech/ModelRecommendation.h"

#include "speech/EngineKernels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <cmath>
#include <ggml-alloc.h>
#include <ggml-backend.h>
#include <ggml.h>
#include <vector>

namespace {
// A 5 s dictation's work with detection, in billions of the measured operations: bench/latency's
// time for each model (2 threads, median over de/en/es/fr) times measureCpuGflops(2) on the
// same machine.
double workOf(WhisperModel model)
{
    // Small q8_0 901 ms, Turbo q5_0 3929 ms, at 220 GFLOP/s (the benchmark machine's two cores).
    return model == WhisperModel(WhisperModel::Case::small) ? 0.901 * 220 : 3.929 * 220;
}

constexpr double targetMs = 1500;

QString seconds(double ms)
{
    return QLocale().toString(ms / 1000.0, 'f', 1);
}
} // namespace

double ModelRecommendation::estimatedMs(WhisperModel model, double cpuGflops)
{
    return cpuGflops > 0 ? workOf(model) / cpuGflops * 1000.0 : INFINITY;
}

ModelRecommendation ModelRecommendation::forMachine(const QString &gpu, double cpuGflops)
{
    const WhisperModel small(WhisperModel::Case::small);
    const WhisperModel turbo(WhisperModel::Case::largeV3Turbo);
    if (!gpu.isEmpty())
        return {turbo, QCoreApplication::translate("ModelRecommendation",
                                                   "Recommended here: this computer has a graphics processor (%1), "
                                                   "which the most accurate model needs to keep up with dictation.")
                           .arg(gpu)};
    const double turboMs = estimatedMs(turbo, cpuGflops);
    if (turboMs <= targetMs)
        return {turbo, QCoreApplication::translate(
                           "ModelRecommendation", "Recommended here: this computer's processor gives the text of a "
                                                  "5-second dictation in about %1 s even with the most accurate model.")
                           .arg(seconds(turboMs))};
    if (!std::isfinite(turboMs))
        return {small, QCoreApplication::translate("ModelRecommendation",
                                                   "Recommended here: without a graphics processor, Small keeps up "
                                                   "with dictation; Large v3 Turbo takes many times as long.")};
    return {small, QCoreApplication::translate("ModelRecommendation",
                                               "Recommended here: on this computer's processor, without a graphics "
                                               "processor, Small gives the text of a 5-second dictation in about %1 s; "
                                               "Large v3 Turbo would take about %2 s.")
                       .arg(seconds(estimatedMs(small, cpuGflops)), seconds(turboMs))};
}

double ModelRecommendation::measureCpuGflops(int threads)
{
    if (!loadEngineKernels())
        return 0;
    ggml_backend_t cpu = ggml_backend_init_by_type(GGML_BACKEND_DEVICE_TYPE_CPU, nullptr);
    if (!cpu)
        return 0;
    ggml_backend_reg_t reg = ggml_backend_dev_backend_reg(ggml_backend_get_device(cpu));
    if (auto setThreads = reinterpret_cast<ggml_backend_set_n_threads_t>(
            ggml_backend_reg_get_proc_address(reg, "ggml_backend_set_n_threads")))
        setThreads(cpu, std::max(1, threads));

    // One feed-forward product of Small's encoder over a 10 s window: 768 x 3072 weights in
    // Turbo's type, times 512 positions.
    constexpr int64_t k = 768, n = 3072, m = 512;
    ggml_init_params params{3 * ggml_tensor_overhead() + ggml_graph_overhead(), nullptr, true};
    ggml_context *ctx = ggml_init(params);
    ggml_tensor *weights = ggml_new_tensor_2d(ctx, GGML_TYPE_Q5_0, k, n);
    ggml_tensor *input = ggml_new_tensor_2d(ctx, GGML_TYPE_F32, k, m);
    ggml_tensor *product = ggml_mul_mat(ctx, weights, input);
    ggml_cgraph *graph = ggml_new_graph(ctx);
    ggml_build_forward_expand(graph, product);
    ggml_backend_buffer_t buffer = ggml_backend_alloc_ctx_tensors(ctx, cpu);
    double gflops = 0;
    if (buffer) {
        std::vector<float> values(size_t(k * std::max(n, m)));
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = float(std::sin(double(i) * 0.37)) * 0.05f;
        std::vector<char> quantized(ggml_nbytes(weights));
        ggml_quantize_chunk(GGML_TYPE_Q5_0, values.data(), quantized.data(), 0, n, k, nullptr);
        ggml_backend_tensor_set(weights, quantized.data(), 0, quantized.size());
        ggml_backend_tensor_set(input, values.data(), 0, ggml_nbytes(input));
        ggml_backend_graph_compute(cpu, graph); // warm-up: caches, thread start
        // The best of several runs: what the CPU can do, not what its neighbours left it.
        QElapsedTimer total;
        total.start();
        double best = INFINITY;
        for (int run = 0; run < 12 && (run < 3 || total.elapsed() < 150); ++run) {
            QElapsedTimer once;
            once.start();
            if (ggml_backend_graph_compute(cpu, graph) != GGML_STATUS_SUCCESS)
                break;
            best = std::min(best, double(once.nsecsElapsed()));
        }
        if (std::isfinite(best) && best > 0)
            gflops = 2.0 * double(k * n * m) / best;
        ggml_backend_buffer_free(buffer);
    }
    ggml_free(ctx);
    ggml_backend_free(cpu);
    return gflops;
}

ModelRecommendation ModelRecommendation::here()
{
    const QString gpu = engineGpuDevice();
    // Measured on two threads, as the work figures were: the engine's time hardly falls with more
    // (Turbo's 5 s dictation took 3.9 s on 2 threads and 4.2 s on 8), while a matrix product's
    // speed grows with every core, so a measurement on all of them would promise Turbo to any
    // machine with many cores.
    return forMachine(gpu, gpu.isEmpty() ? measureCpuGflops(2) : 0);
}
