// Landing on the home page as each seeded role, shared by the home specs.
import { expect, type Page } from '@playwright/test';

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
  await expect(page.getByTestId('home-page')).toHaveAttribute('data-home', kind, { timeout: 30_000 });
}
