// Signing in as each seeded role and landing on the home page, shared by the home specs.
import { expect, type Page } from '@playwright/test';
import { members, totpCode } from './server';
import { enterCode, enterPassword, expectWorkspace, openSignIn } from './signin_steps';

export type Who = 'owner' | 'admin' | 'manager' | 'member' | 'candidate';

const NAMES: Record<Who, string> = {
  owner: 'Olivia Owner',
  admin: 'Adam Admin',
  manager: 'Mona Manager',
  member: 'Mike Member',
  candidate: 'Cara Candidate',
};

export async function signInAs(page: Page, who: Who): Promise<void> {
  await openSignIn(page);
  const person = members[who];
  await enterPassword(page, person.email, person.password);
  if (person.totp) await enterCode(page, totpCode(person.totp));
  await expectWorkspace(page, NAMES[who], 'Acme Works');
}

/**
 * The seeded organisation has no HR role, so an administrator's context is
 * answered as an "HR Manager" of the same category, which the home page
 * treats as HR staff.
 */
export async function answerAsHrManager(page: Page): Promise<void> {
  await page.route('**/organisations/*/me/context', async (route) => {
    const response = await route.fetch();
    const context = await response.json();
    await route.fulfill({ response, json: { ...context, roleName: 'HR Manager' } });
  });
}

export async function expectHome(page: Page, kind: string): Promise<void> {
  await expect(page.getByTestId('home-page')).toHaveAttribute('data-home', kind, { timeout: 15_000 });
}
