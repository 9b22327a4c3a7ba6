// What members do around calls in the built app (ringing, the call frame, held calls), shared by the call specs.
import { expect, type Locator, type Page } from '@playwright/test';
import { fakeCameraFile } from '../fake_camera.mjs';
import { API_URL, members, totpCode } from './server';

export const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

/** Chromium's made-up camera, showing the small moving picture of `fakeCameraFile`. */
export const FAKE_CAMERA = ['--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${fakeCameraFile()}`];


/** Chromium with made-up camera and microphone that never asks for permission. */
export const FAKE_MEDIA_LAUNCH = {
  executablePath: '/usr/bin/chromium',
  args: [
    '--no-sandbox',
    '--disable-gpu',
    '--disable-features=WebRtcHideLocalIpsWithMdns',
    ...FAKE_CAMERA,
    '--use-fake-ui-for-media-stream',
    '--autoplay-policy=no-user-gesture-required',
  ],
};

export interface ApiSession {
  accessToken: string;
  headers: Record<string, string>;
}

/**
 * A member signs in over the API. `step` -1 (the previous 30-second code, which the server still
 * accepts) leaves the current code free for the same member's sign-in on the card right after.
 */
export async function apiSignIn(who: keyof typeof members, step = -1): Promise<ApiSession> {
  const person = members[who];
  const post = (path: string, body: unknown) => fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  const login = await (await post('/auth/login', { email: person.email, password: person.password })).json();
  const verified = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totpCode(person.totp!, step) });
  if (!verified.ok) throw new Error(`${who} could not sign in: ${verified.status}`);
  const { accessToken } = (await verified.json()).tokens;
  return { accessToken, headers: { authorization: `Bearer ${accessToken}`, 'x-organisation-id': ACME, 'content-type': 'application/json' } };
}

export async function apiPost<T = Record<string, unknown>>(session: ApiSession, path: string, body?: unknown): Promise<T> {
  const res = await fetch(`${API_URL}${path}`, { method: 'POST', headers: session.headers, body: body === undefined ? undefined : JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  const text = await res.text();
  return (text ? JSON.parse(text) : null) as T;
}

/** The user id of the person with this e-mail, among those who share an organisation with the caller. */
export async function userIdOf(session: ApiSession, email: string): Promise<string> {
  const res = await fetch(`${API_URL}/auth/users`, { headers: session.headers });
  const found = ((await res.json()) as { id: string; email: string }[]).find((u) => u.email === email);
  if (!found) throw new Error(`no user ${email}`);
  return found.id;
}

/** Opens the direct conversation with `name` from the navigation's Messages. */
export async function openConversation(page: Page, name: string): Promise<void> {
  await page.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Messages' }).click();
  await expect(page.getByTestId('dm-screen')).toBeVisible();
  await page.getByTestId('dm-screen').getByRole('navigation', { name: 'Messages' }).getByRole('button', { name: new RegExp(name) }).click();
  await expect(page.getByTestId('dm-screen').getByRole('heading', { level: 1 })).toHaveText(name);
}

/** The call room the member sees now (held calls stay mounted, hidden). */
export const shownCallRoom = (page: Page): Locator => page.locator('[data-testid="call-room"]:visible');

/** The callee's ringing screen shows the caller; the callee answers. */
export async function answerRing(page: Page, callerName: string): Promise<void> {
  const ring = page.getByTestId('incoming-call');
  await expect(ring).toBeVisible();
  await expect(ring).toContainText(callerName);
  await expect(ring).toContainText('is calling you');
  await ring.getByRole('button', { name: 'Answer call' }).click();
  await expect(ring).toBeHidden();
}

/**
 * True once the shown call room plays another member's picture and its frames keep coming: two
 * reads of the decoded frame count half a second apart must differ.
 */
export async function seesRemoteVideoMoving(page: Page, timeout = 45_000): Promise<void> {
  await page.waitForFunction(
    () => {
      const room = [...document.querySelectorAll<HTMLElement>('[data-testid="call-room"]')].find((r) => r.offsetParent !== null);
      const videos = [...(room?.querySelectorAll<HTMLVideoElement>('[data-testid^="tile-"]:not([data-testid="tile-self"]) video') ?? [])];
      return videos.some((v) => v.videoWidth > 0);
    },
    undefined,
    { timeout },
  );
  const frames = () =>
    page.evaluate(() => {
      const room = [...document.querySelectorAll<HTMLElement>('[data-testid="call-room"]')].find((r) => r.offsetParent !== null);
      const videos = [...(room?.querySelectorAll<HTMLVideoElement>('[data-testid^="tile-"]:not([data-testid="tile-self"]) video') ?? [])];
      return videos.reduce((sum, v) => sum + v.getVideoPlaybackQuality().totalVideoFrames, 0);
    });
  const before = await frames();
  await expect.poll(frames, { timeout: 30_000 }).toBeGreaterThan(before);
}

/** The kinds of the shown call's own tracks that are live and switched on. */
export function liveLocalTracks(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const room = [...document.querySelectorAll<HTMLElement>('[data-testid="call-room"]')].find((r) => r.offsetParent !== null);
    const stream = room?.querySelector<HTMLVideoElement>('[data-testid="tile-self"] video')?.srcObject as MediaStream | null | undefined;
    return (stream?.getTracks() ?? []).filter((t) => t.readyState === 'live' && t.enabled).map((t) => t.kind).sort();
  });
}
