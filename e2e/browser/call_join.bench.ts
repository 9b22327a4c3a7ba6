// Joining calls on loopback, built client against the development server's media relay, headless
// Chromium with made-up devices. Guests join a meeting by its share link (the same call engine as a
// member's call). Prints figures, asserts none.
//  - join to connected: "Join Now" clicked until the page's peer connection with the relay is
//    connected, and until it decodes the picture of a member already in the room;
//  - six participants joining and leaving for a minute: every offer's time to its answer, both ways
//    (the relay's offers answered by the page, the page's offers answered by the relay), and any
//    offer left unanswered for over 7 s while its page stayed in the call.
// Run: start the servers as e2e/run-browser.sh does (the client built with VITE_SFU_URL pointing at
// the development server's /media-relay), then
//   npx playwright test -c browser/bench.config.ts call_join.bench.ts
// ZO_BENCH_ROUNDS (7) sets the joins measured; ZO_BENCH_SECONDS (60) the length of the churn.
import { loadavg } from 'node:os';
import { expect, test, type Browser, type Page } from '@playwright/test';
import { API_URL, members, resetServer, totpCode } from './server';
import { ACME, FAKE_MEDIA_LAUNCH } from './call_steps';

test.use({ launchOptions: FAKE_MEDIA_LAUNCH });
test.beforeEach(resetServer);

const ROUNDS = Number(process.env.ZO_BENCH_ROUNDS ?? 7);
const SECONDS = Number(process.env.ZO_BENCH_SECONDS ?? 60);
const STUCK_MS = 7000;

interface Signal {
  dir: 'relay-offer' | 'page-offer';
  offeredAt: number;
  answeredAt?: number;
  /** A newer offer (the relay's, or the page's own in glare) took its place before an answer. */
  supersededAt?: number;
}

/**
 * Watches the page's relay socket and peer connections from outside the client: offers and answers
 * as they cross the socket, and when a peer connection first reports "connected".
 */
function watchCalls() {
  const w = window as unknown as { __signals: Signal[]; __connectedAt?: number; __sockets: number };
  w.__signals = [];
  w.__sockets = 0;
  const Native = window.WebSocket;
  class Watched extends Native {
    constructor(url: string | URL, protocols?: string | string[]) {
      super(url, protocols);
      if (!String(url).includes('media-relay')) return;
      w.__sockets += 1;
      const pending: Signal[] = [];
      this.addEventListener('message', (e) => {
        try {
          const m = JSON.parse(String(e.data));
          if (m.type === 'offer') {
            for (const p of pending) if (p.dir === 'relay-offer' && p.answeredAt === undefined && p.supersededAt === undefined) p.supersededAt = Date.now();
            const s: Signal = { dir: 'relay-offer', offeredAt: Date.now() };
            w.__signals.push(s);
            pending.push(s);
          } else if (m.type === 'answer') {
            const s = pending.find((p) => p.dir === 'page-offer' && p.answeredAt === undefined);
            if (s) s.answeredAt = Date.now();
          }
        } catch {
          // not JSON
        }
      });
      this.addEventListener('close', () => {
        // a page that leaves with an offer open has not left it stuck: forget it
        for (const p of pending) if (p.answeredAt === undefined && p.supersededAt === undefined) w.__signals.splice(w.__signals.indexOf(p), 1);
      });
      const send = this.send.bind(this);
      this.send = (data) => {
        try {
          const m = JSON.parse(String(data));
          if (m.type === 'answer') {
            const s = pending.findLast((p) => p.dir === 'relay-offer' && p.answeredAt === undefined);
            if (s) s.answeredAt = Date.now();
          } else if (m.type === 'offer') {
            // glare: the page offers over an open offer of the relay, which the relay then drops
            for (const p of pending) if (p.dir === 'relay-offer' && p.answeredAt === undefined && p.supersededAt === undefined) p.supersededAt = Date.now();
            const s: Signal = { dir: 'page-offer', offeredAt: Date.now() };
            w.__signals.push(s);
            pending.push(s);
          }
        } catch {
          // not JSON
        }
        send(data);
      };
    }
  }
  window.WebSocket = Watched as typeof WebSocket;
  const NativePc = window.RTCPeerConnection;
  class WatchedPc extends NativePc {
    constructor(config?: RTCConfiguration) {
      super(config);
      this.addEventListener('connectionstatechange', () => {
        if (this.connectionState === 'connected' && w.__connectedAt === undefined) w.__connectedAt = Date.now();
      });
    }
  }
  window.RTCPeerConnection = WatchedPc as typeof RTCPeerConnection;
}

async function shareLinkToken(title: string): Promise<string> {
  const post = (path: string, body: unknown, headers: Record<string, string> = {}) =>
    fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json', ...headers }, body: body === undefined ? undefined : JSON.stringify(body) });
  let tokens: { accessToken: string } | undefined;
  for (let step = 0; !tokens && step < 3; step++) {
    const login = await (await post('/auth/login', { email: members.owner.email, password: members.owner.password })).json();
    const verified = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totpCode(members.owner.totp!, step) });
    if (verified.ok) tokens = (await verified.json()).tokens;
  }
  if (!tokens) throw new Error('the owner could not sign in');
  const authed = { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME };
  const meeting = await (await post('/meetings', { title, inviteeIds: [], call: false }, authed)).json();
  const link = await (await post(`/meetings/${meeting.id}/share-link`, undefined, authed)).json();
  return new URL(link.url).pathname.split('/join/')[1]!;
}

async function guestPage(browser: Browser): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 960, height: 600 } });
  await context.addInitScript(watchCalls);
  return context.newPage();
}

/** Opens the link and fills the guest prejoin; answers once "Join Now" can be clicked. */
async function toPrejoin(page: Page, token: string, name: string): Promise<void> {
  await page.goto(`/join/${token}`);
  await expect(page.getByTestId('guest-prejoin')).toBeVisible({ timeout: 30_000 });
  await page.getByLabel('Your name').fill(name);
  await page.getByLabel('Email address').fill(`${name.toLowerCase().replace(/\W+/g, '.')}@example.test`);
  await expect(page.getByRole('button', { name: 'Join Now' })).toBeEnabled();
}

// The guest room plays its own camera muted and every other member's unmuted.
const remotePicture = (page: Page) =>
  page.waitForFunction(() => [...document.querySelectorAll('video')].some((v) => !v.muted && v.videoWidth > 0), undefined, { timeout: 60_000, polling: 5 });

const quantile = (xs: number[], q: number) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))]!;
};
const load = () => loadavg().map((l) => l.toFixed(1)).join(' ');

test('join to connected', async ({ browser }) => {
  test.setTimeout(60_000 + ROUNDS * 40_000);
  const token = await shareLinkToken('Join bench');
  // Someone is in the room already, sending camera and microphone.
  const host = await guestPage(browser);
  await toPrejoin(host, token, 'Hana Host');
  await host.getByRole('button', { name: 'Join Now' }).click();
  await expect.poll(() => host.evaluate(() => (window as unknown as { __connectedAt?: number }).__connectedAt), { timeout: 30_000 }).toBeTruthy();

  const connected: number[] = [];
  const pictures: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    const page = await guestPage(browser);
    await toPrejoin(page, token, `Gil Guest ${round + 1}`);
    const clickedAt = await page.evaluate(() => {
      const button = [...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === 'Join Now')!;
      button.click();
      return Date.now();
    });
    const connectedAt = await page
      .waitForFunction(() => (window as unknown as { __connectedAt?: number }).__connectedAt, undefined, { timeout: 60_000, polling: 5 })
      .then((h) => h.jsonValue() as Promise<number>);
    await remotePicture(page);
    const pictureAt = Date.now();
    connected.push(connectedAt - clickedAt);
    pictures.push(pictureAt - clickedAt);
    console.log(`round ${round + 1}: connected ${connected.at(-1)} ms, the host's picture decoded ${pictures.at(-1)} ms`);
    await page.context().close();
    await page.waitForTimeout(500).catch(() => undefined);
  }
  console.log(`[bench] join to connected: median ${quantile(connected, 0.5)} ms (${Math.min(...connected)}–${Math.max(...connected)}), ${ROUNDS} joins`);
  console.log(`[bench] join to the other member's picture: median ${quantile(pictures, 0.5)} ms (${Math.min(...pictures)}–${Math.max(...pictures)})`);
  console.log(`[bench] load average ${load()}`);
});

test('six participants joining and leaving for a minute', async ({ browser }) => {
  test.setTimeout(SECONDS * 1000 + 180_000);
  const token = await shareLinkToken('Churn bench');
  const pages = await Promise.all(Array.from({ length: 6 }, () => guestPage(browser)));
  const end = Date.now() + SECONDS * 1000;
  let joins = 0;
  let stuckSeen = 0;
  const openAges: string[] = [];
  const results: Signal[] = [];
  // Takes the finished signals of a page before it leaves (the page's state goes with it).
  const collect = async (page: Page) => {
    const signals = await page.evaluate(() => (window as unknown as { __signals: Signal[] }).__signals).catch(() => [] as Signal[]);
    const now = Date.now();
    for (const s of signals) {
      if (s.answeredAt === undefined && s.supersededAt === undefined) {
        openAges.push(`${s.dir === 'relay-offer' ? 'r' : 'p'}${now - s.offeredAt}`);
        if (now - s.offeredAt > STUCK_MS) stuckSeen += 1;
      }
      results.push(s);
    }
  };
  const member = async (page: Page, index: number) => {
    // staggered starts, so joins and leaves overlap
    await page.waitForTimeout(index * 700);
    while (Date.now() < end) {
      await toPrejoin(page, token, `Guest ${index + 1}`);
      await page.getByRole('button', { name: 'Join Now' }).click();
      joins += 1;
      await page.waitForTimeout(4000 + Math.random() * 6000);
      await collect(page);
      await page.getByRole('button', { name: 'Leave', exact: true }).click().catch(() => undefined);
      await page.waitForTimeout(500 + Math.random() * 1500);
    }
  };
  await Promise.all(pages.map(member));
  const answered = results.filter((s) => s.answeredAt !== undefined).map((s) => s.answeredAt! - s.offeredAt);
  const relay = results.filter((s) => s.dir === 'relay-offer' && s.answeredAt !== undefined).map((s) => s.answeredAt! - s.offeredAt);
  const own = results.filter((s) => s.dir === 'page-offer' && s.answeredAt !== undefined).map((s) => s.answeredAt! - s.offeredAt);
  const superseded = results.filter((s) => s.supersededAt !== undefined && s.answeredAt === undefined).map((s) => s.supersededAt! - s.offeredAt);
  const open = results.filter((s) => s.answeredAt === undefined && s.supersededAt === undefined).length;
  console.log(`[bench] six participants, ${SECONDS} s: ${joins} joins, ${results.length} offers (${relay.length} from the relay, ${own.length} from the pages)`);
  if (answered.length)
    console.log(
      `[bench] offer to answer: median ${quantile(answered, 0.5)} ms, p95 ${quantile(answered, 0.95)} ms, longest ${Math.max(...answered)} ms` +
        (relay.length ? `; relay's offers longest ${Math.max(...relay)} ms` : '') +
        (own.length ? `; pages' offers longest ${Math.max(...own)} ms` : ''),
    );
  if (superseded.length) console.log(`[bench] relay offers replaced by a newer offer (the relay's or the page's) before an answer: ${superseded.length}, longest open ${Math.max(...superseded)} ms`);
  console.log(`[bench] offers still open when their page was read (just before it left): ${open}, of which open over ${STUCK_MS / 1000} s: ${stuckSeen}; open for (ms; r the relay's, p the page's) ${openAges.join(' ')}`);
  console.log(`[bench] load average ${load()}`);
  await Promise.all(pages.map((p) => p.context().close()));
});
