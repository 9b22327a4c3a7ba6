import { mkdtempSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInAs, signInInNewPage } from './signin_steps';
import { snapshot } from './shots';

test.beforeEach(resetServer);

// A one-page PDF and a 1×1 PNG, small enough to keep here.
const PDF = Buffer.from(
  '%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n' +
  '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R>>endobj\n4 0 obj<</Length 36>>stream\n0 0 1 rg 20 20 160 160 re f\nendstream\nendobj\n' +
  'trailer<</Root 1 0 R>>\n%%EOF\n',
);
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

async function openDrive(page: Page) {
  await page.getByRole('button', { name: 'Drive', exact: true }).or(page.getByRole('link', { name: 'Drive', exact: true })).first().click();
  await expect(page.getByRole('heading', { name: 'My Drive' })).toBeVisible({ timeout: 30_000 });
}

const card = (page: Page, name: string) => page.locator('[data-node]').filter({ hasText: name }).first();

test('a member uploads a folder tree and files, previews a PDF and an image, and downloads the same bytes', async ({ page }) => {
  await signInAs(page, 'member');
  await openDrive(page);
  await snapshot(page, 'drive-empty.png');

  const root = mkdtempSync(join(tmpdir(), 'drive-e2e-'));
  mkdirSync(join(root, 'Reports', '2024'), { recursive: true });
  writeFileSync(join(root, 'Reports', '2024', 'q1.txt'), 'first quarter');
  writeFileSync(join(root, 'Reports', '2024', 'q2.txt'), 'second quarter');
  writeFileSync(join(root, 'Reports', 'readme.txt'), 'read me');
  await page.getByTestId('drive-folder-input').setInputFiles(join(root, 'Reports'));
  await expect(card(page, 'Reports')).toBeVisible({ timeout: 30_000 });
  await card(page, 'Reports').click();
  await expect(card(page, '2024')).toBeVisible();
  await expect(card(page, 'readme.txt')).toBeVisible();
  await card(page, '2024').click();
  await expect(card(page, 'q1.txt')).toBeVisible();
  await expect(card(page, 'q2.txt')).toBeVisible();
  await page.getByRole('navigation', { name: 'Breadcrumb' }).getByRole('button', { name: 'My Drive' }).click();

  await page.getByTestId('drive-file-input').setInputFiles([
    { name: 'plan.pdf', mimeType: 'application/pdf', buffer: PDF },
    { name: 'dot.png', mimeType: 'image/png', buffer: PNG },
  ]);
  await expect(card(page, 'plan.pdf')).toBeVisible({ timeout: 30_000 });
  await card(page, 'plan.pdf').click();
  const panel = page.getByRole('complementary', { name: 'File details' });
  await expect(panel.getByRole('img', { name: 'First page' })).toBeVisible({ timeout: 30_000 });
  await snapshot(page, 'drive-pdf.png');
  await card(page, 'dot.png').click();
  await expect(panel.getByRole('img', { name: 'dot.png' })).toBeVisible();

  const downloading = page.waitForEvent('download');
  await panel.getByRole('button', { name: 'Download' }).click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe('dot.png');
  expect(readFileSync(await download.path())).toEqual(PNG);
});

test('a file shared with a member shows under Shared with me; trash and restore bring it back', async ({ page, browser }) => {
  await signInAs(page, 'member');
  await openDrive(page);
  await page.getByTestId('drive-file-input').setInputFiles([{ name: 'budget.txt', mimeType: 'text/plain', buffer: Buffer.from('numbers') }]);
  await expect(card(page, 'budget.txt')).toBeVisible({ timeout: 30_000 });
  await card(page, 'budget.txt').click();
  const panel = page.getByRole('complementary', { name: 'File details' });
  await panel.getByLabel('Add people…').selectOption({ label: 'Mona Manager' });
  await panel.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(page.getByText('Access granted')).toBeVisible();
  await expect(panel.getByText('mona.manager@acme.test')).toBeVisible();

  const manager = await signInInNewPage(browser, 'manager', undefined, 1);
  await openDrive(manager);
  await manager.getByRole('button', { name: 'Shared with me' }).click();
  await expect(card(manager, 'budget.txt')).toBeVisible();
  await manager.close();

  await card(page, 'budget.txt').click({ button: 'right' });
  await page.getByRole('menuitem', { name: 'Move to trash' }).click();
  await expect(card(page, 'budget.txt')).toHaveCount(0);
  await page.getByRole('button', { name: 'Trash' }).click();
  await expect(page.getByText('1 item in trash')).toBeVisible();
  await card(page, 'budget.txt').click({ button: 'right' });
  await page.getByRole('menuitem', { name: 'Restore' }).click();
  await expect(page.getByText('Trash is empty')).toBeVisible();
  await page.getByRole('button', { name: 'My Drive' }).click();
  await expect(card(page, 'budget.txt')).toBeVisible();
});
