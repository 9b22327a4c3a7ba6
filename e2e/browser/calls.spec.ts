// A real call in two browsers through the development server's media relay: the meeting host
// joins at once on the test page web/e2e-harness/calls.html (served on :4174 by
// e2e/run-browser.sh) with Chromium's made-up camera and microphone, and each member must see the
// other's picture decoded.
import { expect, test, type Browser, type Page } from '@playwright/test';
import { API_URL, members, resetServer, totpCode } from './server';
import { FAKE_CAMERA } from './call_steps';
import { snapshot } from './shots';

const harness = process.env.ZO_CALLS_HARNESS_URL ?? 'http://localhost:4174/e2e-harness/calls.html';
const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

test.use({
  launchOptions: {
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-features=WebRtcHideLocalIpsWithMdns', ...FAKE_CAMERA, '--use-fake-ui-for-media-stream', '--autoplay-policy=no-user-gesture-required'],
  },
});
test.setTimeout(240_000);
test.beforeEach(resetServer);

interface Tokens {
  accessToken: string;
  refreshToken: string;
}

const post = (path: string, body: unknown, headers: Record<string, string> = {}) =>
  fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json', ...headers }, body: JSON.stringify(body) });

async function signIn(member: { email: string; password: string; totp: string | null }, step: number): Promise<Tokens> {
  const login = await (await post('/auth/login', { email: member.email, password: member.password })).json();
  const verified = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totpCode(member.totp!, step) });
  expect(verified.status).toBe(200);
  return (await verified.json()).tokens;
}

const authed = (tokens: Tokens) => ({ authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME });

async function openCall(browser: Browser, tokens: Tokens, meetingId: string): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const fragment = new URLSearchParams({ access: tokens.accessToken, refresh: tokens.refreshToken, org: ACME });
  await page.goto(`${harness}?view=live&meeting=${encodeURIComponent(meetingId)}#${fragment}`);
  return page;
}

/** True once a remote tile's video has decoded a picture. */
const seesRemoteVideo = (page: Page) =>
  page.waitForFunction(
    () => [...document.querySelectorAll('[data-testid^="tile-"]:not([data-testid="tile-self"]) video')].some((v) => (v as HTMLVideoElement).videoWidth > 0),
    undefined,
    { timeout: 45_000 },
  );

test('two members in one meeting see each other through the relay, chat, and one leaves', async ({ browser }) => {
  const owner = await signIn(members.owner, 0);
  const member = await signIn(members.member, 1);
  const mike = await (await fetch(`${API_URL}/auth/me`, { headers: authed(member) })).json();
  const created = await post('/meetings', { title: 'Relay check', inviteeIds: [mike.id], call: false }, authed(owner));
  expect(created.status).toBeLessThan(300);
  const meeting = await created.json();

  const first = await openCall(browser, owner, meeting.id);
  const second = await openCall(browser, member, meeting.id);
  await expect(first.getByTestId('call-room')).toBeVisible({ timeout: 30_000 });
  await expect(second.getByTestId('call-room')).toBeVisible({ timeout: 30_000 });
  await seesRemoteVideo(first);
  await seesRemoteVideo(second);

  await first.getByPlaceholder('Type Something...').first().fill('Hello from Olivia');
  await first.getByRole('button', { name: 'Send message' }).first().click();
  await expect(first.getByText('Hello from Olivia').first()).toBeVisible();
  await snapshot(first, 'call-room-two-members.png');

  // Leaving ends the member's side; the host still sees the room.
  await second.getByRole('button', { name: 'Leave' }).click();
  await expect(first.getByText("You're the only one here")).toBeVisible({ timeout: 30_000 });
});
