// Screenshots of the sign-in card (light and dark), the enrolment QR step, the organisation
// set-up and the organisation choice, for docs/screenshots. Runs only with ZO_SCREENSHOTS=1.
import { test } from '@playwright/test';
import { resolve } from 'node:path';
import { members, resetServer, totpCode } from './server';
import { enterCode, enterPassword, expectWorkspace, openSignIn } from './signin_steps';

const out = (name: string) => resolve(import.meta.dirname, '../../docs/screenshots', name);

test.skip(!process.env.ZO_SCREENSHOTS, 'screenshots only on request');
test.beforeEach(resetServer);
test.use({ viewport: { width: 1280, height: 800 } });

for (const colorScheme of ['light', 'dark'] as const) {
  test(`sign-in card, ${colorScheme}`, async ({ page }) => {
    await page.emulateMedia({ colorScheme });
    await openSignIn(page);
    await page.waitForTimeout(400); // background image decoded
    await page.screenshot({ path: out(`sign-in-${colorScheme}.png`) });
  });
}

test('splash', async ({ page }) => {
  await page.goto('/');
  await page.getByTestId('splash').waitFor();
  await page.waitForTimeout(400);
  await page.screenshot({ path: out('splash.png') });
});

test('enrolment QR step', async ({ page }) => {
  await page.emulateMedia({ colorScheme: 'dark' });
  await openSignIn(page);
  await enterPassword(page, members.guest.email, members.guest.password);
  await page.getByRole('button', { name: 'Set up authenticator' }).click();
  await page.getByAltText('Authenticator enrollment QR code').waitFor();
  await page.getByRole('button', { name: 'Can’t scan the QR code? Show setup key' }).click();
  await page.screenshot({ path: out('sign-in-enrolment-qr.png'), fullPage: true });
});

test('organisation choice and set-up', async ({ page }) => {
  await openSignIn(page);
  await enterPassword(page, members.member.email, members.member.password);
  await enterCode(page, totpCode(members.member.totp));
  await expectWorkspace(page, 'Mike Member', 'Acme Works');
  await page.screenshot({ path: out('organisation-choice.png') });
});
