#pragma once

// The JACK client library reports to stderr when no JACK server runs, which is the normal
// case on a desktop that uses ALSA. The standalone asks it to stay quiet before the audio
// device scan; the device list already tells the user what is available.
void silenceJackClientMessages();
