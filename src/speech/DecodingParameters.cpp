#include "speech/DecodingParameters.h"

whisper_full_params wholeRecordingParameters(int threads, const char *language, std::atomic<bool> *abort)
{
    whisper_full_params p = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    p.n_threads = threads;
    p.translate = false;
    p.language = language;
    p.detect_language = false;
    p.no_context = true;
    p.n_max_text_ctx = 0; // each 30-second window decodes on its own, never primed by the last
    p.no_timestamps = true;
    p.token_timestamps = false;
    p.print_special = false;
    p.print_progress = false;
    p.print_realtime = false;
    p.print_timestamps = false;
    p.suppress_blank = false;
    p.temperature = 0.0f;
    p.temperature_inc = 0.2f; // five fallbacks: 0.2 … 1.0
    p.greedy.best_of = 5;
    p.entropy_thold = 2.4f; // whisper.cpp's stand-in for the compression-ratio threshold
    p.logprob_thold = -1.0f;
    p.no_speech_thold = 0.6f;
    p.max_initial_ts = 0.0f;
    p.initial_prompt = nullptr;
    p.prompt_tokens = nullptr;
    p.prompt_n_tokens = 0;
    p.vad = false; // the energy gate before, then native 30-second windows
    p.abort_callback = [](void *flag) { return static_cast<std::atomic<bool> *>(flag)->load(); };
    p.abort_callback_user_data = abort;
    return p;
}
