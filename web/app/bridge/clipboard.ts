import { clipboard } from './plugins';
import { isDesktopShell } from './shell';

/** Copies text: the shell's clipboard inside the shell, the page's clipboard when that fails or outside it. */
export async function copyToClipboard(text: string): Promise<void> {
  if (isDesktopShell()) {
    try {
      await clipboard.writeText(text);
      return;
    } catch {
      // the page's clipboard below
    }
  }
  await navigator.clipboard.writeText(text);
}
