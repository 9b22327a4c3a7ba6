import { mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import type { Page } from '@playwright/test';

/**
 * Pictures of the screens for people to look at. A test takes them only on request
 * (ZO_SCREENSHOTS=1, into ZO_SCREENSHOT_DIR or test-results/browser/screenshots): they are not what
 * the test checks, and on a loaded machine a full-page picture costs seconds.
 */
const requested = Boolean(process.env.ZO_SCREENSHOTS);
const folder = resolve(process.env.ZO_SCREENSHOT_DIR ?? resolve(import.meta.dirname, '../../test-results/browser/screenshots'));

export async function snapshot(page: Page, name: string, options: { fullPage?: boolean } = {}): Promise<void> {
  if (!requested) return;
  const path = resolve(folder, name);
  mkdirSync(dirname(path), { recursive: true });
  await page.screenshot({ path, fullPage: options.fullPage });
}
