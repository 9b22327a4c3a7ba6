// Steps of the code workspace specs: open the seeded workspace as a member, open a file in the editor.
import { expect, type Browser, type Page } from '@playwright/test';
import { signInAs, type Who } from './signin_steps';

/** The navigation shows "Code" only for members who switched it on; these members have. */
async function withCodeInNavigation(page: Page): Promise<void> {
  await page.route('**/auth/preferences', async (route) => {
    if (route.request().method() !== 'GET') return route.fallback();
    const response = await route.fetch();
    await route.fulfill({ response, json: { ...(await response.json()), showCodeWorkspace: true } });
  });
}

export async function openWorkspace(browser: Browser, who: Who, step: number): Promise<Page> {
  const page = await (await browser.newContext({ viewport: { width: 1500, height: 900 } })).newPage();
  page.on('pageerror', (error) => console.error(`${who} page error:`, error.message));
  await withCodeInNavigation(page);
  await signInAs(page, who, step);
  await page.getByRole('button', { name: 'Code', exact: true }).first().click();
  await page.getByTestId('code-workspaces-page').getByText('Website relaunch').click();
  await expect(page.getByTestId('code-workspace-page')).toBeVisible();
  return page;
}

export async function openFile(page: Page, path: string): Promise<void> {
  const folder = path.includes('/') ? path.slice(0, path.lastIndexOf('/')) : null;
  if (folder && !(await page.locator(`[data-path="${path}"]`).isVisible())) await page.locator(`[data-path="${folder}"]`).click();
  await page.locator(`[data-path="${path}"]`).click();
  await expect(page.locator('.monaco-editor').first()).toBeVisible({ timeout: 45_000 });
}
