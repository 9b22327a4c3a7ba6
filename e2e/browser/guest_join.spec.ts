// A guest without an account opens a meeting's share link in the built app, joins from the guest
// prejoin with Chromium's made-up devices, waits alone in the room and writes in the chat; once the
// link has expired (the server's link clock is moved past it) the chat and the link refuse the guest.
import { expect, test } from '@playwright/test';
import { API_URL, control, members, resetServer, totpCode } from './server';
import { FAKE_CAMERA } from './call_steps';
import { snapshot } from './shots';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

test.use({
  launchOptions: {
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', ...FAKE_CAMERA, '--use-fake-ui-for-media-stream', '--autoplay-policy=no-user-gesture-required'],
  },
});
test.beforeEach(resetServer);

const post = (path: string, body: unknown, headers: Record<string, string> = {}) =>
  fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json', ...headers }, body: JSON.stringify(body) });

test('a guest joins by a share link, waits for others, chats, and is refused once the link expires', async ({ page }) => {
  const owner = members.owner;
  // a code is accepted once per 30 s per member: an earlier test in the same window may have used this one
  let tokens: { accessToken: string } | undefined;
  for (let step = 0; !tokens && step < 3; step++) {
    const login = await (await post('/auth/login', { email: owner.email, password: owner.password })).json();
    const verified = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totpCode(owner.totp!, step) });
    if (verified.ok) tokens = (await verified.json()).tokens;
  }
  if (!tokens) throw new Error('the owner could not sign in');
  const authed = { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME };
  const meeting = await (await post('/meetings', { title: 'Guest check', inviteeIds: [], call: false }, authed)).json();
  const link = await (await post(`/meetings/${meeting.id}/share-link`, undefined, authed)).json();
  const token = new URL(link.url).pathname.split('/join/')[1]!;

  await page.goto(`/join/${token}`);
  await expect(page.getByTestId('guest-prejoin')).toBeVisible({ timeout: 30_000 });
  await expect(page.getByRole('heading', { name: 'Guest check' })).toBeVisible();
  await page.getByLabel('Your name').fill('Gil Guest');
  await page.getByLabel('Email address').fill('gil@example.test');
  await snapshot(page, 'guest-prejoin.png');
  await page.getByRole('button', { name: 'Join Now' }).click();

  await expect(page.getByText('Waiting for others to join...')).toBeVisible({ timeout: 30_000 });
  await page.getByRole('button', { name: 'Show chat' }).click();
  await page.getByPlaceholder('Type a message…').fill('Hello from the guest');
  await page.getByRole('button', { name: 'Send message' }).click();
  await expect(page.getByTestId('guest-chat-message').filter({ hasText: 'Hello from the guest' })).toBeVisible();
  await snapshot(page, 'guest-room.png');

  // A week and a minute later the link has expired: the next message is refused and stays unsent.
  await control('meetings/link-clock', { advanceMs: 7 * 86_400_000 + 60_000 });
  await page.getByPlaceholder('Type a message…').fill('Still there?');
  await page.getByRole('button', { name: 'Send message' }).click();
  await expect(page.getByText('This meeting link has expired')).toBeVisible();
  await expect(page.getByPlaceholder('Type a message…')).toHaveValue('Still there?');
  await expect(page.getByTestId('guest-chat-message').filter({ hasText: 'Still there?' })).toHaveCount(0);
  // Opening the link again is refused too.
  await page.goto(`/join/${token}`);
  await expect(page.getByText('Cannot join meeting')).toBeVisible({ timeout: 30_000 });
  await expect(page.getByText('This meeting link has expired').first()).toBeVisible();
  await expect(page.getByTestId('guest-prejoin')).toHaveCount(0);
});
