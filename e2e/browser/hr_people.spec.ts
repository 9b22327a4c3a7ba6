import { expect, test, type Page } from '@playwright/test';
import { control, resetServer } from './server';
import { enterPassword } from './signin_steps';
import { snapshot } from './shots';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const HR_RIGHTS = ['hrms.access', 'hrms.employee.view', 'hrms.employee.edit', 'hrms.employee.create', 'hrms.payroll.view', 'hrms.department.view'];

test.beforeEach(resetServer);
// Sign-in, the workspace and an import of 120 rows take a while on a loaded machine.
test.setTimeout(180_000);

async function openSignIn(page: Page): Promise<void> {
  await page.goto('/');
  await expect(page.getByTestId('sign-in-card')).toBeVisible({ timeout: 60_000 });
}

/** A member of Acme Works with exactly these rights and an employee record; signs in with the password alone. */
async function signInWith(page: Page, email: string, permissions: string[], firstName: string): Promise<void> {
  const password = 'Test-Member-2026!';
  await control('members', { email, password, organisationId: ACME, permissions, employee: true, firstName, lastName: 'Tester' });
  await openSignIn(page);
  await enterPassword(page, email, password);
  await expect(page.getByTestId('workspace-member')).toHaveText(`${firstName} Tester`, { timeout: 60_000 });
  await expect(page.getByTestId('workspace-organisation')).toHaveText('Acme Works');
}

async function openEmployees(page: Page) {
  await page.keyboard.press('Control+K');
  const palette = page.getByTestId('search-palette');
  await expect(palette).toBeVisible({ timeout: 30_000 });
  await palette.getByLabel('Search messages, channels, files, tasks, members...').fill('Employees');
  await palette.getByRole('option', { name: /^View Employees/ }).first().click();
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'employees', { timeout: 30_000 });
  await expect(page.getByTestId('employee-card').first()).toBeVisible({ timeout: 30_000 });
}

const card = (page: Page, name: string) => page.getByTestId('employee-card').filter({ hasText: name });

test('HR adds and invites an employee, who must choose a new password at first sign-in', async ({ page, browser }) => {
  await signInWith(page, 'hana.hr@acme.test', HR_RIGHTS, 'Hana');
  await openEmployees(page);
  await page.getByRole('button', { name: 'Add employee' }).click();
  const editor = page.getByRole('dialog', { name: 'Add employee' });
  await editor.getByLabel('First name *').fill('Nora');
  await editor.getByLabel('Last name *').fill('Newhire');
  await editor.getByLabel('Work email').fill('nora.newhire@acme.test');
  await editor.getByRole('button', { name: 'Add employee' }).click();
  await expect(editor).toBeHidden({ timeout: 30_000 });
  await page.getByLabel('Search by name').fill('nora');
  await card(page, 'Nora Newhire').getByRole('button', { name: 'Employee actions' }).click();
  await page.getByRole('menuitem', { name: 'Invite' }).click();
  const invite = page.getByRole('dialog', { name: 'Invite Nora Newhire' });
  await expect(invite.getByLabel('Email')).toHaveValue('nora.newhire@acme.test');
  await invite.getByRole('button', { name: 'Send invite' }).click();
  await expect(page.getByText('Invitation sent to nora.newhire@acme.test')).toBeVisible({ timeout: 30_000 });

  const outbox = (await control('hrms/outbox', undefined, 'GET')) as Array<{ to: string; text?: string }>;
  const mail = outbox.find((m) => m.to === 'nora.newhire@acme.test');
  const password = /Temporary password: (\S+)/.exec(mail?.text ?? '')?.[1];
  expect(password).toBeTruthy();

  const context = await browser.newContext();
  const second = await context.newPage();
  await openSignIn(second);
  await enterPassword(second, 'nora.newhire@acme.test', password!);
  await expect(second.getByText('Set a new password')).toBeVisible({ timeout: 30_000 });
  await snapshot(second, 'hr-people-first-sign-in.png');
  await context.close();
});

test('HR imports a 120-row file with warnings and reads the rows that failed', async ({ page }) => {
  await signInWith(page, 'hana.hr@acme.test', HR_RIGHTS, 'Hana');
  await openEmployees(page);
  const lines = ['First Name,Last Name,E-mail,Department,Job Title,Type'];
  for (let i = 1; i <= 120; i++) {
    const first = i % 40 === 0 ? '' : `Staff${i}`;
    lines.push(`${first},Import,staff${i}@acme.test,${i % 30 === 0 ? 'Legal' : 'Engineering'},"Software Engineer",${i === 7 ? 'Freelancer' : 'Full-Time'}`);
  }
  await page.getByRole('button', { name: 'Import' }).click();
  const dialog = page.getByRole('dialog', { name: 'Import employees' });
  await dialog.getByTestId('employee-import-file').setInputFiles({ name: 'staff.csv', mimeType: 'text/csv', buffer: Buffer.from(lines.join('\r\n')) });
  await expect(dialog.getByText('120 employees ready to import.')).toBeVisible({ timeout: 30_000 });
  await expect(dialog.getByText('…and 70 more')).toBeVisible({ timeout: 30_000 });
  await expect(dialog.getByText('Row 8: unknown employment type "Freelancer" — defaulted to full_time.')).toBeVisible();
  await expect(dialog.getByText('Row 41: missing first or last name — this row will fail.')).toBeVisible();
  await dialog.getByRole('button', { name: 'Import 120 employees' }).click();
  const result = dialog.getByTestId('employee-import-result');
  await expect(result.getByText('117 employees created.')).toBeVisible({ timeout: 30_000 });
  await expect(result.getByText('Rows that failed:')).toBeVisible();
  await expect(result.getByText(/^Row 41 \(Import\) — /)).toBeVisible();
  await snapshot(page, 'hr-people-import.png');
  await dialog.getByText('Close', { exact: true }).click();
  await expect(dialog).toBeHidden();
});

test("HR edits an employee's compensation on the detail page", async ({ page }) => {
  await signInWith(page, 'hana.hr@acme.test', HR_RIGHTS, 'Hana');
  await openEmployees(page);
  await page.getByLabel('Search by name').fill('mike');
  await card(page, 'Mike Member').getByRole('button', { name: 'Employee actions' }).click();
  await page.getByRole('menuitem', { name: 'View profile' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Mike Member' })).toBeVisible({ timeout: 30_000 });
  const pay = page.getByRole('region', { name: 'Compensation' });
  await pay.getByRole('button', { name: 'Edit', exact: true }).click();
  await pay.getByLabel('Base salary').fill('123456');
  await pay.getByLabel('Currency').selectOption('USD');
  await pay.getByRole('button', { name: 'Save' }).click();
  await expect(pay.getByTestId('compensation-base')).toHaveText('$123,456.00', { timeout: 30_000 });
  await expect(page.getByTestId('detail-bank-number')).toHaveText(/^•+1234$/);
  await snapshot(page, 'hr-people-detail.png', { fullPage: true });
});

test('an employee without the edit right opens their own page and gets the self-service form', async ({ page }) => {
  // A designation right puts the HR pages in the navigation; the member still may not edit employees.
  await signInWith(page, 'eli.employee@acme.test', ['hrms.access', 'hrms.employee.view', 'hrms.designation.view'], 'Eli');
  await openEmployees(page);
  await page.getByLabel('Search by name').fill('eli');
  await card(page, 'Eli Tester').getByRole('button', { name: 'Employee actions' }).click();
  await expect(page.getByRole('menuitem', { name: 'Edit' })).toHaveCount(0);
  await page.getByRole('menuitem', { name: 'View profile' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Eli Tester' })).toBeVisible({ timeout: 30_000 });
  await expect(page.getByRole('region', { name: 'Compensation' })).toHaveCount(0);
  await page.getByRole('button', { name: 'Edit Info' }).click();
  const form = page.getByRole('dialog', { name: 'Edit my details' });
  await form.getByLabel('Phone', { exact: true }).fill('+91 90000 11111');
  await form.getByRole('button', { name: 'Save' }).click();
  await expect(form).toBeHidden({ timeout: 30_000 });
  await expect(page.getByRole('region', { name: 'Basic information' }).getByText('+91 90000 11111')).toBeVisible({ timeout: 30_000 });
});
