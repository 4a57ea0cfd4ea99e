"""Slaney-style mel filterbank, as librosa.filters.mel(sr, n_fft, n_mels) builds it
(htk=False, norm="slaney"), which is what Whisper's feature extractor uses."""

import math

import numpy as np

_F_SP = 200.0 / 3.0          # Hz per mel below 1 kHz
_MIN_LOG_HZ = 1000.0
_MIN_LOG_MEL = _MIN_LOG_HZ / _F_SP
_LOG_STEP = math.log(6.4) / 27.0


def hz_to_mel(hz):
    if hz < _MIN_LOG_HZ:
        return hz / _F_SP
    return _MIN_LOG_MEL + math.log(hz / _MIN_LOG_HZ) / _LOG_STEP


def mel_to_hz(mel):
    if mel < _MIN_LOG_MEL:
        return _F_SP * mel
    return _MIN_LOG_HZ * math.exp(_LOG_STEP * (mel - _MIN_LOG_MEL))


def mel_filters(n_mels, sample_rate=16000, n_fft=400):
    """float32 array of shape (n_mels, n_fft // 2 + 1)."""
    n_bins = n_fft // 2 + 1
    # Same arithmetic as numpy's rfftfreq and linspace, so the float32 result matches bit for bit.
    fft_freqs = np.arange(n_bins, dtype=np.float64) / (n_fft * (1.0 / sample_rate))
    top = hz_to_mel(sample_rate / 2.0)
    step = top / (n_mels + 1)
    mels = [i * step for i in range(n_mels + 1)] + [top]
    # Scalar math keeps the band edges identical whatever numpy build runs this.
    edges = np.array([mel_to_hz(m) for m in mels], dtype=np.float64)
    widths = np.diff(edges)
    ramps = edges[:, None] - fft_freqs[None, :]
    # float32 storage between the two steps, as librosa does, rounds the same way it does.
    weights = np.zeros((n_mels, n_bins), dtype=np.float32)
    for i in range(n_mels):
        lower = -ramps[i] / widths[i]
        upper = ramps[i + 2] / widths[i + 1]
        weights[i] = np.maximum(0.0, np.minimum(lower, upper))
    weights *= (2.0 / (edges[2:n_mels + 2] - edges[:n_mels]))[:, None]
    return weights
