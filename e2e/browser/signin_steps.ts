// What a person does on the sign-in card, shared by the sign-in and start-up specs.
import { expect, type Page } from '@playwright/test';
import { members, totpCode } from './server';

/** Opens the app and waits out the splash until the sign-in card shows. */
export async function openSignIn(page: Page): Promise<void> {
  await page.goto('/');
  await expect(page.getByTestId('sign-in-card')).toBeVisible({ timeout: 15_000 });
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
  await expect(page.getByTestId('workspace-member')).toHaveText(member, { timeout: 15_000 });
  await expect(page.getByTestId('workspace-organisation')).toHaveText(organisation);
}

/** Mike, a member of Acme Works, signs in with his password and authenticator code. */
export async function signInAsMember(page: Page): Promise<void> {
  await openSignIn(page);
  await enterPassword(page, members.member.email, members.member.password);
  await enterCode(page, totpCode(members.member.totp));
  await expectWorkspace(page, 'Mike Member', 'Acme Works');
}
