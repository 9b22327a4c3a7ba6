// Steps of the whiteboard specs.
import { expect, type Page } from '@playwright/test';

/** Opens the seeded board "Launch plan" from the navigation. */
export async function openBoard(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Whiteboard' }).first().click();
  await page.getByRole('button', { name: /Launch plan/ }).click();
  await expect(page.getByTestId('whiteboard-canvas')).toBeVisible();
  await expect(page.locator('[data-object-id="seed-shape"]')).toBeVisible();
}
