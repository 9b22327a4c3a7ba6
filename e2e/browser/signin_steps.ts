// What a person does on the sign-in card, shared by the sign-in and start-up specs.
import { expect, type Browser, type Page } from '@playwright/test';
import { members, totpCode } from './server';

/** Opens the app and waits out the splash until the sign-in card shows. */
export async function openSignIn(page: Page): Promise<void> {
  await page.goto('/');
  await expect(page.getByTestId('sign-in-card')).toBeVisible({ timeout: 30_000 });
}

export async function enterPassword(page: Page, email: string, password: string): Promise<void> {
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
}

export async function enterCode(page: Page, code: string): Promise<void> {
  await page.getByLabel('Authenticator code').fill(code);
  await page.getByRole('button', { name: 'Verify and sign in' }).click();
}

/** Reads the setup key from the enrolment step (shown on request), as a person would copy it. */
export async function readSetupKey(page: Page): Promise<string> {
  await page.getByRole('button', { name: 'Can’t scan the QR code? Show setup key' }).click();
  const key = (await page.getByTestId('setup-key').textContent()) ?? '';
  return key.replace(/\s+/g, '');
}

export async function expectWorkspace(page: Page, member: string, organisation: string): Promise<void> {
  await expect(page.getByTestId('workspace-member')).toHaveText(member, { timeout: 30_000 });
  await expect(page.getByTestId('workspace-organisation')).toHaveText(organisation);
}

export type Who = 'owner' | 'admin' | 'manager' | 'member' | 'candidate';

const NAMES: Record<Who, string> = {
  owner: 'Olivia Owner',
  admin: 'Adam Admin',
  manager: 'Mona Manager',
  member: 'Mike Member',
  candidate: 'Cara Candidate',
};

/**
 * A seeded member of Acme Works signs in on the card: password, then the authenticator code
 * (`step` codes later, for a second sign-in within the same 30 s window), until the workspace shows.
 */
export async function signInAs(page: Page, who: Who, step = 0): Promise<void> {
  const person = members[who];
  await openSignIn(page);
  await enterPassword(page, person.email, person.password);
  if (person.totp) await enterCode(page, totpCode(person.totp, step));
  await expectWorkspace(page, NAMES[who], 'Acme Works');
}

/** `signInAs` in a browser context of its own (a second person, or another window size). */
export async function signInInNewPage(browser: Browser, who: Who, viewport = { width: 1400, height: 900 }, step = 0): Promise<Page> {
  const page = await (await browser.newContext({ viewport })).newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await signInAs(page, who, step);
  return page;
}
