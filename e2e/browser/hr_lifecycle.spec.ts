import { expect, test } from '@playwright/test';
import { resetServer } from './server';
import { snapshot } from './shots';
import { signInInNewPage } from './signin_steps';
import { openFromPalette } from './palette_steps';

const STEP = { timeout: 20_000 };

test.beforeEach(resetServer);

test('HR offboards an employee, completes the case, and finds them among the alumni to note and mark not eligible', async ({ browser }) => {
  test.setTimeout(150_000);
  const hr = await signInInNewPage(browser, 'admin');
  await openFromPalette(hr, 'Offboarding', /Offboarding/);
  const page = hr.getByTestId('offboarding-page');
  await expect(page.getByRole('tab', { name: 'Scheduled (0)' })).toBeVisible(STEP);

  await page.getByRole('button', { name: 'Start Offboarding' }).click();
  const dialog = hr.getByRole('dialog', { name: 'Initiate offboarding' });
  // Mona already has an open case, so only those without one are offered.
  const employee = dialog.getByLabel('Employee *');
  await expect(employee.locator('option', { hasText: 'Mike Member' })).toHaveCount(1, STEP);
  await expect(employee.locator('option', { hasText: 'Mona Manager' })).toHaveCount(0);
  await employee.selectOption({ label: 'Mike Member' });
  await dialog.getByLabel('Type').selectOption('termination');
  await dialog.getByLabel('Reason').fill('Role closed');
  await dialog.getByRole('button', { name: 'Initiate' }).click();
  await expect(dialog).toBeHidden(STEP);

  await page.getByRole('tab', { name: 'Scheduled (1)' }).click();
  const detail = hr.getByRole('complementary', { name: 'Mike Member' });
  await expect(detail.getByRole('list', { name: 'Offboarding steps' })).toBeVisible(STEP);
  await detail.getByRole('button', { name: 'Complete offboarding' }).click();
  await expect(hr.getByText('Complete offboarding for Mike Member? This terminates the employee.')).toBeVisible(STEP);
  await hr.getByRole('button', { name: 'Confirm' }).click();
  await expect(page.getByRole('tab', { name: 'Completed (2)' })).toBeVisible(STEP);

  await openFromPalette(hr, 'Alumni', /Alumni/);
  const alumni = hr.getByTestId('alumni-page');
  const row = alumni.getByRole('row').filter({ hasText: 'Mike Member' });
  await expect(row).toBeVisible(STEP);
  await expect(row).toContainText('Eligible');
  await expect(alumni.getByRole('tab', { name: 'All Alumni (2)' })).toBeVisible();

  await row.getByRole('button', { name: 'Alumni actions' }).click();
  await hr.getByRole('menuitem', { name: 'Add notes' }).click();
  const notes = hr.getByRole('dialog', { name: 'Alumni notes' });
  await notes.getByLabel('Notes').fill('Welcome back for platform roles');
  await notes.getByRole('button', { name: 'Save' }).click();
  await expect(notes).toBeHidden(STEP);
  await row.getByRole('button', { name: 'Alumni actions' }).click();
  await expect(hr.getByRole('menuitem', { name: 'Edit notes' })).toBeVisible(STEP);
  await hr.keyboard.press('Escape');

  await row.getByRole('switch', { name: 'Eligible for rehire: Mike Member' }).click();
  await expect(row).toContainText('Not Eligible', STEP);
  await expect(alumni.getByRole('tab', { name: 'Not Eligible (1)' })).toBeVisible(STEP);
  await snapshot(hr, 'hr-alumni.png', { fullPage: true });
});
