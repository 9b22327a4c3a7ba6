/**
 * The AI interviewer's voice as the development server gives it: a WAV whose length is known from
 * the text (60 ms a character, at most 30 s), a soft tone that swells and fades like syllables, so
 * the avatar's loudness meter and lip sync have something to follow.
 */
export const SPEECH_MS_PER_CHARACTER = 60;
export const SPEECH_MAX_MS = 30_000;
const RATE = 8000;

export function speechDurationMs(text: string): number {
  return Math.min(SPEECH_MAX_MS, Math.max(1, text.length) * SPEECH_MS_PER_CHARACTER);
}

/** 8 kHz, 8-bit, mono PCM in a RIFF/WAVE container. */
export function speechWav(text: string): Buffer {
  const samples = Math.round((speechDurationMs(text) * RATE) / 1000);
  const wav = Buffer.alloc(44 + samples);
  wav.write('RIFF', 0, 'ascii');
  wav.writeUInt32LE(36 + samples, 4);
  wav.write('WAVEfmt ', 8, 'ascii');
  wav.writeUInt32LE(16, 16); // size of the format chunk
  wav.writeUInt16LE(1, 20); // PCM
  wav.writeUInt16LE(1, 22); // mono
  wav.writeUInt32LE(RATE, 24);
  wav.writeUInt32LE(RATE, 28); // bytes a second
  wav.writeUInt16LE(1, 32); // bytes a frame
  wav.writeUInt16LE(8, 34); // bits a sample
  wav.write('data', 36, 'ascii');
  wav.writeUInt32LE(samples, 40);
  for (let i = 0; i < samples; i += 1) {
    const t = i / RATE;
    const syllable = Math.abs(Math.sin(Math.PI * t * 4)); // four swells a second
    wav[44 + i] = Math.round(128 + 40 * syllable * Math.sin(2 * Math.PI * 180 * t));
  }
  return wav;
}
