// Screenshots of each home dashboard in the light and the dark theme. Runs only with ZO_SCREENSHOTS=1.
import { resolve } from 'node:path';
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { answerAsHrManager, expectHome } from './home_steps';
import { signInAs, type Who } from './signin_steps';

const out = (name: string) => resolve(import.meta.dirname, '../../docs/screenshots/home', name);

test.skip(!process.env.ZO_SCREENSHOTS, 'screenshots only on request');
test.beforeEach(resetServer);

async function shoot(page: Page, name: string): Promise<void> {
  await page.waitForTimeout(800);
  await page.screenshot({ path: out(`${name}-light.png`) });
  await page.evaluate(() => document.documentElement.classList.add('dark'));
  await page.waitForTimeout(200);
  await page.screenshot({ path: out(`${name}-dark.png`) });
}

const CASES: Array<[string, Who, string, boolean]> = [
  ['admin', 'admin', 'admin', false],
  ['hr', 'admin', 'hr', true],
  ['member', 'member', 'member', false],
  ['widgets-recruiter', 'manager', 'recruiter', false],
  ['widgets-empty', 'candidate', 'widgets', false],
];

for (const [name, who, kind, asHr] of CASES) {
  test(`home of ${name}`, async ({ page }) => {
    await page.setViewportSize({ width: 1440, height: 2200 });
    if (asHr) await answerAsHrManager(page);
    await signInAs(page, who);
    await expectHome(page, kind);
    await expect(page.getByTestId('home-page')).toBeVisible();
    await shoot(page, name);
  });
}

test('home of a member on a phone', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 1600 });
  await signInAs(page, 'member');
  await expectHome(page, 'member');
  await shoot(page, 'member-phone');
});
