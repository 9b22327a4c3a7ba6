import { expect, test } from '@playwright/test';
import { control, resetServer } from './server';
import { snapshot } from './shots';
import { enterPassword, expectWorkspace, openSignIn, signInInNewPage } from './signin_steps';
import { openFromPalette } from './palette_steps';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const STEP = { timeout: 20_000 };

test.beforeEach(resetServer);

test('an anonymous concern shows no name to HR, and an HR-only comment stays hidden from the reporter', async ({ page, browser }) => {
  test.setTimeout(150_000);
  const password = 'Test-Member-2026!';
  await control('members', {
    email: 'eve.employee@acme.test', password, organisationId: ACME, employee: true, firstName: 'Eve', lastName: 'Employee',
    // A designation right gives her the HR navigation, where Relations is listed; she holds no relations right beyond filing.
    permissions: ['hrms.access', 'hrms.relations.file', 'hrms.designation.view'],
  });
  await openSignIn(page);
  await enterPassword(page, 'eve.employee@acme.test', password);
  await expectWorkspace(page, 'Eve Employee', 'Acme Works');
  await openFromPalette(page, 'Relations', /Relations/);
  const mine = page.getByTestId('relations-page');
  await expect(mine.getByText('Concerns you raise appear here — confidential to you and HR.')).toBeVisible(STEP);
  await mine.getByRole('button', { name: 'Anonymous Concern' }).click();
  const dialog = page.getByRole('dialog');
  await dialog.getByLabel('Subject *').fill('Shouting in meetings');
  await dialog.getByLabel('Details *').fill('The weekly review turns into shouting.');
  await dialog.getByRole('button', { name: 'Submit confidentially' }).click();
  await expect(dialog).toBeHidden(STEP);
  await mine.getByRole('tab', { name: 'My Raised Cases' }).click();
  await expect(mine.getByRole('row').filter({ hasText: 'Shouting in meetings' })).toBeVisible(STEP);

  const hr = await signInInNewPage(browser, 'admin');
  await openFromPalette(hr, 'Relations', /Relations/);
  const all = hr.getByTestId('relations-page');
  const row = all.getByRole('row').filter({ hasText: 'Shouting in meetings' });
  await expect(row).toContainText('Anonymous', STEP);
  await expect(row).not.toContainText('Eve');
  await row.getByText('Shouting in meetings').click();
  const panel = hr.getByRole('complementary');
  await expect(panel.getByText('Anonymous filing')).toBeVisible(STEP);
  await expect(panel).not.toContainText('Eve');
  await panel.getByRole('tab', { name: /Comments/ }).click();
  await panel.getByLabel('Add a comment…').fill('Talk to the team lead first');
  await panel.getByRole('button', { name: 'Send' }).click();
  await expect(panel.getByTestId('case-comment')).toContainText('HR only', STEP);
  await snapshot(hr, 'hr-ops-relations.png', { fullPage: true });

  // The reporter opens the case after HR commented: the panel reads it afresh.
  await mine.getByText('Shouting in meetings').click();
  const own = page.getByRole('complementary');
  await own.getByRole('tab', { name: /Comments/ }).click();
  await expect(own.getByText('No comments yet.')).toBeVisible(STEP);
  await expect(own).not.toContainText('Talk to the team lead first');
});

test('an asset is assigned, transferred and returned damaged into maintenance', async ({ browser }) => {
  test.setTimeout(120_000);
  const admin = await signInInNewPage(browser, 'admin');
  await openFromPalette(admin, 'Assets', /Assets/);
  const page = admin.getByTestId('assets-page');
  const row = page.getByRole('row').filter({ hasText: 'Dell U2723 monitor' });
  await expect(row).toContainText('Unassigned', STEP);
  await snapshot(admin, 'hr-ops-assets.png');

  await row.getByRole('button', { name: 'Assign asset' }).click();
  let dialog = admin.getByRole('dialog');
  await dialog.getByLabel('Member').selectOption({ label: 'Mike Member' });
  await dialog.getByRole('button', { name: 'Assign' }).click();
  await expect(dialog).toBeHidden(STEP);
  await expect(row).toContainText('Mike Member', STEP);
  await expect(row).toContainText('assigned');

  await row.getByRole('button', { name: 'Transfer asset' }).click();
  dialog = admin.getByRole('dialog');
  await dialog.getByLabel('New assignee').selectOption({ label: 'Mona Manager' });
  await dialog.getByRole('button', { name: 'Transfer' }).click();
  await expect(dialog).toBeHidden(STEP);
  await expect(row).toContainText('Mona Manager', STEP);

  await row.getByRole('button', { name: 'Return asset' }).click();
  dialog = admin.getByRole('dialog');
  await dialog.getByLabel('Condition').selectOption('damaged');
  await dialog.getByLabel('Notes (optional)').fill('Cracked stand');
  await dialog.getByRole('button', { name: 'Return' }).click();
  await expect(dialog).toBeHidden(STEP);
  await expect(row).toContainText('Unassigned', STEP);
  await expect(row).toContainText('maintenance');

  await row.getByRole('button', { name: 'Dell U2723 monitor' }).click();
  const detail = admin.getByTestId('asset-detail');
  await expect(detail).toContainText('(good)', STEP);
  await expect(detail).toContainText('(damaged)');
  await expect(detail).toContainText('repair — Cracked stand');
  await expect(detail).toContainText('returned: condition damaged — Cracked stand');
  await snapshot(admin, 'hr-ops-asset-detail.png');
  await admin.keyboard.press('Escape');

  // The administrator's own tickets are listed on the tickets page.
  await openFromPalette(admin, 'Tickets', /Tickets/);
  await expect(admin.getByTestId('tickets-page').getByText('VPN drops every hour')).toBeVisible(STEP);
  await snapshot(admin, 'hr-ops-tickets.png');
});
