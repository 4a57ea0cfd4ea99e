#pragma once

// Whether Orvanta may record from the microphone, as the system answers. Views compare the
// values in this order.
enum class MicrophonePermission { notDetermined, authorized, denied, restricted };
