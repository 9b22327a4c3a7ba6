// A room of eight tiles (the member and seven others, each a drawn camera at 15 fps) on the test
// page: the main thread's busy time per second while nothing happens, and while the active speaker
// moves to the next person every second. Prints figures, asserts none. Run against a built test page:
//   cd e2e && ZO_CALLS_HARNESS_URL=http://localhost:4174/e2e-harness/calls.html npx playwright test -c browser/bench.config.ts call_room.bench.ts
import { test, type Page } from '@playwright/test';
import { CALLS_HARNESS, FAKE_MEDIA_LAUNCH } from './call_room_steps';

test.use({ launchOptions: FAKE_MEDIA_LAUNCH, viewport: { width: 1600, height: 900 } });

const SECONDS = Number(process.env.ZO_BENCH_SECONDS ?? 10);

/** Main-thread task time (ms) per second over a window, sampled from the browser's own counters. */
async function busyPerSecond(page: Page): Promise<{ task: number; script: number; layout: number }> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const read = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await read();
  await page.waitForTimeout(SECONDS * 1000);
  const after = await read();
  const per = (name: string) => ((after[name]! - before[name]!) * 1000) / ((after.Timestamp! - before.Timestamp!) || SECONDS);
  return { task: per('TaskDuration'), script: per('ScriptDuration'), layout: per('LayoutDuration') + per('RecalcStyleDuration') };
}

for (const [name, query] of [
  ['idle', 'view=room&people=7'],
  ['active speaker changes every second', 'view=room&people=7&speakerEvery=1000'],
] as const) {
  test(`8 tiles, ${name}`, async ({ page }) => {
    await page.goto(`${CALLS_HARNESS}?${query}`);
    await page.waitForFunction(() => document.querySelectorAll('[data-testid^="tile-"] video').length >= 8, undefined, { timeout: 30_000 });
    await page.waitForTimeout(2000);
    const figures = await busyPerSecond(page);
    const load = (await import('node:os')).loadavg().map((x) => x.toFixed(1)).join(' ');
    console.log(`[bench] 8 tiles, ${name}: main thread ${figures.task.toFixed(1)} ms/s (script ${figures.script.toFixed(1)}, style and layout ${figures.layout.toFixed(1)}) over ${SECONDS} s; load average ${load}`);
  });
}
