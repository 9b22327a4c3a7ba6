// Two members on one spreadsheet, side by side on the test page web/e2e-harness/sheet.html (served
// on :4174 by e2e/run-browser.sh), their documents and presence linked inside the page: each sees
// the other's cells and frame, a filled series, and an undo that takes back only the undoer's edit.
import { expect, test, type Locator, type Page } from '@playwright/test';

const harness = process.env.ZO_SHEET_HARNESS_URL ?? 'http://localhost:4174/e2e-harness/sheet.html';

async function typeInto(page: Page, member: Locator, label: string, text: string) {
  await member.locator(`[data-cell="${label}"]`).click();
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

test('two members edit one sheet and see each other’s cells, presence, a filled series and an undo', async ({ page }) => {
  await page.setViewportSize({ width: 1500, height: 800 });
  await page.goto(harness);
  const mike = page.locator('[data-member="0"]');
  const mona = page.locator('[data-member="1"]');
  await expect(mona.locator('[data-cell="B6"]')).toHaveText('445');

  await typeInto(page, mike, 'D1', '1');
  await typeInto(page, mike, 'D2', '3');
  await expect(mona.locator('[data-cell="D2"]')).toHaveText('3');
  await typeInto(page, mona, 'F2', 'from Mona');
  await expect(mike.locator('[data-cell="F2"]')).toHaveText('from Mona');
  await expect(mike.getByTestId('peer-frame')).toContainText('Mona Manager');
  await expect(mona.getByTestId('peer-frame')).toContainText('Mike Member');

  // Mike fills 1, 3 down to row 5.
  await mike.locator('[data-cell="D1"]').click();
  await page.keyboard.down('Shift');
  await mike.locator('[data-cell="D2"]').click();
  await page.keyboard.up('Shift');
  const handle = (await mike.getByTitle('Fill', { exact: true }).boundingBox())!;
  const target = (await mike.locator('[data-cell="D5"]').boundingBox())!;
  await page.mouse.move(handle.x + 3, handle.y + 3);
  await page.mouse.down();
  await page.mouse.move(target.x + 20, target.y + 10, { steps: 6 });
  await page.mouse.up();
  await expect(mona.locator('[data-cell="D5"]')).toHaveText('9');

  // Mike's undo takes back his fill, never Mona's cell.
  await mike.getByTitle('Undo').click();
  await expect(mona.locator('[data-cell="D5"]')).toHaveText('');
  await expect(mike.locator('[data-cell="F2"]')).toHaveText('from Mona');
});
