// @vitest-environment node
/**
 * Live transcription turns each captured block of 4096 frames into 16 kHz PCM and Base64 on the
 * page's main thread, about twelve times a second at 48 kHz. Run: npx vitest bench --run --root web calls/bench.
 */
import { bench, describe } from 'vitest';
import { CAPTURE_FRAMES, pcmBase64, resampleTo16k } from '../transcription/live_transcription';

const block = (rate: number) => Float32Array.from({ length: CAPTURE_FRAMES }, (_, i) => 0.5 * Math.sin((2 * Math.PI * 440 * i) / rate));
const at48k = block(48_000);
const at44k = block(44_100);

describe('one captured block of 4,096 frames', () => {
  bench('resampled from 48 kHz', () => {
    resampleTo16k(at48k, 48_000);
  });
  bench('resampled from 44.1 kHz', () => {
    resampleTo16k(at44k, 44_100);
  });
  bench('resampled from 48 kHz and written as the Base64 chunk', () => {
    pcmBase64(resampleTo16k(at48k, 48_000));
  });
});
