/** The microphone level meter: 20 bars over the loudest 8-bit sample of a frame. */
export const LEVEL_BARS = 20;

/** The largest |sample − 128| / 128 of one frame of 8-bit time-domain samples. */
export function frameLevel(samples: Uint8Array): number {
  let peak = 0;
  for (const s of samples) peak = Math.max(peak, Math.abs(s - 128));
  return peak / 128;
}

/** How many bars are lit at this level. */
export const litBars = (level: number) => Math.min(LEVEL_BARS, Math.floor(level * LEVEL_BARS));
