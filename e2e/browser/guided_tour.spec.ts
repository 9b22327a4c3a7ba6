// The guided tour: started from the header's contextual help, it highlights real parts of
// the workspace, moves on to the help centre and saves the member's progress.
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInAs } from './signin_steps';
import { snapshot } from './shots';

test.beforeEach(resetServer);

async function signInAtDesktopWidth(page: Page): Promise<void> {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signInAs(page, 'member');
}

async function startWorkspaceTour(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Contextual help' }).click();
  await page.getByTestId('contextual-help').getByRole('button', { name: /Tour of the workspace/ }).click();
}

test('a member takes the workspace tour from the contextual help', async ({ page }) => {
  await signInAtDesktopWidth(page);
  const started = page.waitForRequest((r) => r.method() === 'POST' && r.url().endsWith('/tutorials/tut-tour-workspace/start'));
  await startWorkspaceTour(page);
  await started;

  const card = page.getByTestId('tour-card');
  await expect(card).toContainText('Tour of the workspace · 1/2');
  await expect(card).toContainText('Navigation');
  await expect(card).toContainText('Everything you can open lives here.');
  await expect(page.getByTestId('tour-missing')).toHaveCount(0);

  // The highlight surrounds Drive in the navigation, and the card sits to its right.
  const drive = await page.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Drive' }).boundingBox();
  const highlight = await page.getByTestId('tour-highlight').boundingBox();
  const placed = await card.boundingBox();
  expect(drive && highlight && placed).toBeTruthy();
  expect(highlight!.x).toBeCloseTo(drive!.x - 6, 0);
  expect(highlight!.width).toBeCloseTo(drive!.width + 12, 0);
  expect(placed!.x).toBeCloseTo(drive!.x + drive!.width + 16, 0);

  const progress = page.waitForRequest((r) => r.method() === 'PUT' && r.url().endsWith('/tutorials/tut-tour-workspace/progress'));
  await card.getByRole('button', { name: 'Next' }).click();
  expect((await progress).postDataJSON()).toEqual({ tutorialId: 'tut-tour-workspace', currentStep: 1, completedSteps: [0] });

  // The second step opens the help centre and points at the whole page.
  await expect(page.getByTestId('help-page')).toBeVisible();
  await expect(card).toContainText('Tour of the workspace · 2/2');
  await expect(card).toContainText('Help centre');
  await expect(page.getByTestId('tour-highlight')).toBeVisible();

  const completed = page.waitForRequest((r) => r.method() === 'POST' && r.url().endsWith('/tutorials/tut-tour-workspace/complete'));
  await card.getByRole('button', { name: 'Finish' }).click();
  await completed;
  await expect(page.getByTestId('guided-tour')).toHaveCount(0);
  await expect(page.getByTestId('help-page')).toBeVisible();
});

test('Escape leaves the tour and saves it as dismissed', async ({ page }) => {
  await signInAtDesktopWidth(page);
  await startWorkspaceTour(page);
  await expect(page.getByTestId('tour-card')).toContainText('Navigation');
  const dismissed = page.waitForRequest((r) => r.method() === 'PUT' && r.url().endsWith('/tutorials/tut-tour-workspace/progress'));
  await page.keyboard.press('Escape');
  expect((await dismissed).postDataJSON()).toEqual({ tutorialId: 'tut-tour-workspace', status: 'dismissed', currentStep: 0 });
  await expect(page.getByTestId('guided-tour')).toHaveCount(0);
});

test('screenshot of the tour on the desktop layout', { tag: '@screenshots' }, async ({ page }) => {
  test.skip(!process.env.ZO_SCREENSHOTS, 'screenshots only on request');
  await signInAtDesktopWidth(page);
  await startWorkspaceTour(page);
  await expect(page.getByTestId('tour-highlight')).toBeVisible();
  await snapshot(page, 'guided_tour.png');
});
