// Steps for real calls between several browsers through the development server's media relay, on
// the test page web/e2e-harness/calls.html (served on :4174 by e2e/run-browser.sh), each member in a
// browser context of their own with Chromium's made-up camera and microphone.
import { expect, type Browser, type Page } from '@playwright/test';
import { writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { API_URL, totpCode } from './server';
import { ACME } from './meeting_steps';

export const CALLS_HARNESS = process.env.ZO_CALLS_HARNESS_URL ?? 'http://localhost:4174/e2e-harness/calls.html';

/** Chromium with made-up media devices that play without a click. */
import { FAKE_MEDIA_LAUNCH } from './call_steps';
export { FAKE_MEDIA_LAUNCH };

/**
 * A microphone that speaks in turns: 0.6 s of a 440 Hz tone, then 0.9 s of silence, over and over.
 * Chromium's own made-up microphone beeps for 20 ms every 500 ms, which leaves gaps shorter than the
 * silence the speech-to-text stand-in waits for before it ends a line, so its lines came only when
 * the machine's load happened to stretch a gap.
 */
export function speakingMicrophoneFile(): string {
  const rate = 48_000;
  const voiced = Math.round(rate * 0.6);
  const frames = Math.round(rate * 1.5);
  const wav = Buffer.alloc(44 + frames * 2);
  wav.write('RIFF', 0, 'ascii');
  wav.writeUInt32LE(36 + frames * 2, 4);
  wav.write('WAVEfmt ', 8, 'ascii');
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20); // PCM
  wav.writeUInt16LE(1, 22); // mono
  wav.writeUInt32LE(rate, 24);
  wav.writeUInt32LE(rate * 2, 28);
  wav.writeUInt16LE(2, 32);
  wav.writeUInt16LE(16, 34);
  wav.write('data', 36, 'ascii');
  wav.writeUInt32LE(frames * 2, 40);
  for (let i = 0; i < voiced; i++) wav.writeInt16LE(Math.round(0.3 * 32767 * Math.sin((2 * Math.PI * 440 * i) / rate)), 44 + i * 2);
  const path = join(tmpdir(), `zentrova-speaking-microphone-${process.pid}.wav`);
  writeFileSync(path, wav);
  return path;
}

/** The made-up devices above, with the microphone of `speakingMicrophoneFile`. */
export const SPEAKING_MEDIA_LAUNCH = {
  ...FAKE_MEDIA_LAUNCH,
  args: [...FAKE_MEDIA_LAUNCH.args, `--use-file-for-fake-audio-capture=${speakingMicrophoneFile()}`],
};

export interface SignedIn {
  accessToken: string;
  refreshToken: string;
  id: string;
  name: string;
}

async function post(path: string, body: unknown, headers: Record<string, string> = {}) {
  const res = await fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json', ...headers }, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  const text = await res.text();
  return text ? JSON.parse(text) : null;
}

export const authHeaders = (who: { accessToken: string }) => ({ authorization: `Bearer ${who.accessToken}`, 'x-organisation-id': ACME });

/** Signs a seeded member in over the API (password and authenticator code); answers the tokens, id and name. */
export async function signInMember(member: { email: string; password: string; totp: string | null }): Promise<SignedIn> {
  const login = await post('/auth/login', { email: member.email, password: member.password });
  const { tokens } = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totpCode(member.totp!) });
  const me = await (await fetch(`${API_URL}/auth/me`, { headers: authHeaders(tokens) })).json();
  return { accessToken: tokens.accessToken, refreshToken: tokens.refreshToken, id: me.id, name: `${me.firstName} ${me.lastName}` };
}

/** The host makes a meeting with the others invited; answers its id. */
export async function meetingOf(host: SignedIn, title: string, others: readonly SignedIn[]): Promise<string> {
  const meeting = await post('/meetings', { title, inviteeIds: others.map((o) => o.id), call: false }, authHeaders(host));
  return meeting.id as string;
}

/** A member's own browser on the test page: `live` joins the call at once, `prejoin` first shows the prejoin screen. */
export async function openAs(browser: Browser, who: SignedIn, query: Record<string, string>): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const fragment = new URLSearchParams({ access: who.accessToken, refresh: who.refreshToken, org: ACME });
  await page.goto(`${CALLS_HARNESS}?${new URLSearchParams(query)}#${fragment}`);
  return page;
}

/** Resolves once `count` remote tiles have each decoded a picture. */
export async function seesRemoteVideos(page: Page, count: number): Promise<void> {
  await expect(page.getByTestId('call-room')).toBeVisible({ timeout: 30_000 });
  await page.waitForFunction(
    (n) => [...document.querySelectorAll('[data-testid^="tile-"]:not([data-testid="tile-self"]) video')].filter((v) => (v as HTMLVideoElement).videoWidth > 0).length >= n,
    count,
    { timeout: 45_000 },
  );
}

/** The meeting's transcript as the server keeps it. */
export async function transcriptOf(who: SignedIn, meetingId: string): Promise<{ speaker: string; text: string }[]> {
  const res = await fetch(`${API_URL}/meetings/${encodeURIComponent(meetingId)}/transcript`, { headers: authHeaders(who) });
  if (!res.ok) throw new Error(`transcript: ${res.status}`);
  return (await res.json()).items;
}
