import { expect, test, type Page } from '@playwright/test';
import { io, type Socket } from 'socket.io-client';
import { API_URL, control, members, resetServer, totpCode } from './server';
import { snapshot } from './shots';

// The realtime connection and live notifications, on the test page built from
// web/e2e-harness (served on :4174 by e2e/run-browser.sh). The sign-in screens
// are tested on their own; here the test signs in through the REST API and
// hands the tokens to the page.

const HARNESS = process.env.ZO_HARNESS_URL ?? 'http://localhost:4174/e2e-harness/realtime.html';
const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const GENERAL = '92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa';

type Member = (typeof members)[keyof typeof members];
interface Tokens {
  accessToken: string;
  refreshToken: string;
  expiresIn?: number;
}

let step = 0;
async function signIn(member: Member): Promise<Tokens> {
  const post = async (path: string, body: unknown) => {
    const res = await fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
    if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
    return res.json();
  };
  const login = await post('/auth/login', { email: member.email, password: member.password });
  if (!login.mfaRequired) return login.tokens;
  // Each code is accepted once per 30-second step: take a fresh step for every sign-in.
  const verified = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totpCode(member.totp!, step++ % 2) });
  return verified.tokens;
}

async function openAs(page: Page, member: Member): Promise<void> {
  const tokens = await signIn(member);
  await page.goto(HARNESS);
  await page.waitForFunction(() => window.__ZO_TEST__ !== undefined);
  await page.evaluate(([t, org]) => window.__ZO_TEST__!.signIn(t, org), [tokens, ACME] as const);
  await expect(page.getByTestId('me')).toHaveText(member.email);
  await expect(page.getByTestId('connection')).toHaveText('connected');
}

/** A second member on their own socket, in the general channel. */
async function secondMember(member: Member): Promise<Socket> {
  const { accessToken } = await signIn(member);
  const socket = io(`${API_URL}/realtime`, { auth: { token: accessToken }, transports: ['websocket'] });
  await new Promise<void>((resolve, reject) => {
    socket.once('connect', () => resolve());
    socket.once('connect_error', reject);
  });
  await socket.emitWithAck('join', GENERAL);
  return socket;
}

declare global {
  interface Window {
    __ZO_TEST__?: { signIn(tokens: Tokens, organisationId: string): Promise<void> };
  }
}

test.beforeEach(async () => {
  await resetServer();
});

test("a second member's action and a new notification arrive live", async ({ page }) => {
  await openAs(page, members.member);
  const before = Number(await page.getByTestId('unread-count').textContent());

  const mona = await secondMember(members.manager);
  try {
    // Mona's client claims to be the owner; the page sees who really typed.
    mona.emit('typing', { room: `channel:${GENERAL}`, isTyping: true, userId: 'olivia-claimed', senderId: 'olivia-claimed' });
    await expect(page.getByTestId('typing')).toHaveText(/:true$/);
    await expect(page.getByTestId('typing')).not.toContainText('olivia-claimed');
  } finally {
    mona.close();
  }

  await control('notifications', { email: members.member.email, title: 'Leave approved', body: 'Your leave was approved', resourceType: 'leave-request' });
  await expect(page.getByTestId('notification-card')).toContainText('Leave approved');
  await expect(page.getByTestId('unread-count')).toHaveText(String(before + 1));
  await expect(page).toHaveTitle(`(${before + 1}) Zentrova One`);
  await expect(page.getByTestId('inbox')).toContainText('Your leave was approved');
  await snapshot(page, 'realtime-notification-card.png');

  // Opening it from the inbox marks it read and goes to the member's leave page.
  await page.getByTestId('inbox').getByText('Leave approved').click();
  await expect(page.getByTestId('view')).toHaveText('my-leaves');
  await expect(page.getByTestId('unread-count')).toHaveText(String(before));
});

test('the server drops the socket; the client reconnects and joins its rooms again', async ({ page }) => {
  await openAs(page, members.member);
  await expect(page.getByTestId('connects')).toHaveText('1');

  await control('disconnect', { email: members.member.email });
  await expect(page.getByTestId('connects')).toHaveText('2', { timeout: 30_000 });
  await expect(page.getByTestId('connection')).toHaveText('connected');

  const mona = await secondMember(members.manager);
  try {
    mona.emit('typing', { room: `channel:${GENERAL}`, isTyping: true });
    await expect(page.getByTestId('typing')).toHaveText(/:true$/);
  } finally {
    mona.close();
  }
  await control('emit', { room: `channel:${GENERAL}`, event: 'typing', payload: { room: `channel:${GENERAL}`, userId: 'server-stamped', isTyping: false } });
  await expect(page.getByTestId('typing')).toContainText('server-stamped:false');
});

test('an expired token during a session is refreshed without signing the member out', async ({ page }) => {
  await openAs(page, members.member);
  const refreshes: string[] = [];
  page.on('request', (request) => request.url().endsWith('/auth/refresh') && refreshes.push(request.method()));

  await control('expire-token', { email: members.member.email });
  await control('disconnect', { email: members.member.email });

  await expect(page.getByTestId('connects')).toHaveText('2', { timeout: 30_000 });
  await expect(page.getByTestId('connection')).toHaveText('connected');
  expect(refreshes).toContain('POST');
  await expect(page.getByTestId('signed-out')).toHaveCount(0);
  await expect(page.getByTestId('me')).toHaveText(members.member.email);

  // The new connection is the member's own: a notification still arrives live.
  await control('notifications', { email: members.member.email, title: 'After the refresh', resourceType: 'task' });
  await expect(page.getByTestId('notification-card')).toContainText('After the refresh');
});
