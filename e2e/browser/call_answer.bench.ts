// Answer to both sides connected, on loopback: Mona calls Mike from their direct conversation, Mike
// answers, and each page notes when it first shows the other member's tile and when it first decodes
// the other's picture. Prints the figures of each round and their medians; asserts nothing.
// Run: start the servers as e2e/run-browser.sh does (the client built with VITE_SFU_URL pointing at
// the development server's /media-relay), then
//   npx playwright test -c browser/bench.config.ts call_answer.bench.ts
import { loadavg } from 'node:os';
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInInNewPage } from './signin_steps';
import { FAKE_MEDIA_LAUNCH, openConversation, shownCallRoom } from './call_steps';

test.use({ launchOptions: FAKE_MEDIA_LAUNCH });
test.beforeEach(resetServer);

const ROUNDS = Number(process.env.ZO_BENCH_ROUNDS ?? 7);

/** Starts a watch in the page that notes the first time the shown call has the other's tile and the other's picture. */
function watch(page: Page) {
  return page.evaluate(() => {
    const w = window as unknown as { __tileAt?: number; __videoAt?: number; __watch?: number };
    delete w.__tileAt;
    delete w.__videoAt;
    clearInterval(w.__watch);
    w.__watch = window.setInterval(() => {
      const room = [...document.querySelectorAll<HTMLElement>('[data-testid="call-room"]')].find((r) => r.offsetParent !== null);
      const others = [...(room?.querySelectorAll<HTMLElement>('[data-testid^="tile-"]:not([data-testid="tile-self"])') ?? [])];
      if (others.length && w.__tileAt === undefined) w.__tileAt = Date.now();
      if (others.some((t) => (t.querySelector('video')?.videoWidth ?? 0) > 0)) {
        w.__videoAt = Date.now();
        clearInterval(w.__watch);
      }
    }, 2);
  });
}

const noted = (page: Page) =>
  page.waitForFunction(() => {
    const w = window as unknown as { __tileAt?: number; __videoAt?: number };
    return w.__videoAt !== undefined && { tile: w.__tileAt!, video: w.__videoAt };
  }, undefined, { timeout: 60_000 }).then((h) => h.jsonValue() as Promise<{ tile: number; video: number }>);

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

test('answer to both sides connected', async ({ browser }) => {
  test.setTimeout(60_000 + ROUNDS * 45_000);
  const mona = await signInInNewPage(browser, 'manager');
  const mike = await signInInNewPage(browser, 'member');
  const tiles: number[] = [];
  const pictures: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    await openConversation(mona, 'Mike Member');
    await mona.getByRole('button', { name: 'Start video call' }).click();
    await expect(mike.getByTestId('incoming-call')).toBeVisible({ timeout: 30_000 });
    // the caller has joined the relay before the answer, as a callee finds it in practice
    await expect(shownCallRoom(mona)).toBeVisible({ timeout: 30_000 });
    await Promise.all([watch(mona), watch(mike)]);
    const answeredAt = await mike.evaluate(() => {
      (document.querySelector('[data-testid="incoming-call"] button[aria-label="Answer call"]') as HTMLButtonElement).click();
      return Date.now();
    });
    const [a, b] = await Promise.all([noted(mona), noted(mike)]);
    tiles.push(Math.max(a.tile, b.tile) - answeredAt);
    pictures.push(Math.max(a.video, b.video) - answeredAt);
    console.log(`round ${round + 1}: both tiles ${tiles.at(-1)} ms, both pictures ${pictures.at(-1)} ms`);
    // Mona, the host, ends the call for both.
    await shownCallRoom(mona).getByRole('button', { name: 'End Call' }).first().click();
    await expect(shownCallRoom(mike)).toBeHidden({ timeout: 30_000 });
    await expect(shownCallRoom(mona)).toBeHidden({ timeout: 30_000 });
  }
  console.log(`answer to both sides showing each other's tile: median ${median(tiles)} ms (${Math.min(...tiles)}–${Math.max(...tiles)}), ${ROUNDS} rounds`);
  console.log(`answer to both sides decoding each other's picture: median ${median(pictures)} ms (${Math.min(...pictures)}–${Math.max(...pictures)})`);
  console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
});
