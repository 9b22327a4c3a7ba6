// Opening a view as a member finds it: the search palette (Ctrl+K), shared by the specs.
import { expect, type Page } from '@playwright/test';

const WAIT = { timeout: 30_000 };

/** Types into the search palette and picks the first option whose name matches (by default, the text typed). */
export async function openFromPalette(page: Page, text: string, option: RegExp = new RegExp(text)): Promise<void> {
  await page.keyboard.press('Control+K');
  const palette = page.getByTestId('search-palette');
  await expect(palette).toBeVisible(WAIT);
  await palette.getByLabel('Search messages, channels, files, tasks, members...').fill(text);
  await palette.getByRole('option', { name: option }).first().click();
  await expect(palette).toBeHidden(WAIT);
}
