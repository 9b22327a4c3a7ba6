// @vitest-environment jsdom
import { installFakeShell, removeFakeShell } from '../testing';
import { copyToClipboard } from './clipboard';
import { openExternalUrl } from './external_url';

let opened: unknown[][];
beforeEach(() => {
  opened = [];
  vi.spyOn(window, 'open').mockImplementation((...args) => {
    opened.push(args);
    return null;
  });
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  removeFakeShell();
  vi.restoreAllMocks();
});

describe('opening outside addresses', () => {
  it.each([
    ['https://example.com/a?b=1', 'https://example.com/a?b=1'],
    ['http://example.com', 'http://example.com/'],
    ['mailto:someone@example.com', 'mailto:someone@example.com'],
    ['tel:+911234567890', 'tel:+911234567890'],
  ])('inside the shell %s goes to the opener', async (url, sent) => {
    const shell = installFakeShell();
    await expect(openExternalUrl(url)).resolves.toBe(true);
    expect(shell.calls).toEqual([{ command: 'plugin:opener|open_url', args: { url: sent }, options: undefined }]);
    expect(opened).toEqual([]);
  });

  it('falls back to a new window without opener when the opener fails, and outside the shell', async () => {
    installFakeShell(() => Promise.reject('Not allowed'));
    await openExternalUrl('https://example.com/x');
    expect(console.warn).toHaveBeenCalledWith('openUrl failed, falling back to browser window:', 'Not allowed');
    removeFakeShell();
    await openExternalUrl('mailto:a@b.c');
    expect(opened).toEqual([
      ['https://example.com/x', '_blank', 'noopener,noreferrer'],
      ['mailto:a@b.c', '_blank', 'noopener,noreferrer'],
    ]);
  });

  it.each(['javascript:alert(1)', ' JavaScript:alert(1)', 'data:text/html,<b>x</b>', 'file:///etc/passwd', 'zentrova-one://code/w1', '/relative', 'not a url'])(
    'never opens %s, inside or outside the shell',
    async (url) => {
      const shell = installFakeShell(() => Promise.reject('Not allowed'));
      await expect(openExternalUrl(url)).resolves.toBe(false);
      removeFakeShell();
      await expect(openExternalUrl(url)).resolves.toBe(false);
      expect([shell.calls, opened]).toEqual([[], []]);
    },
  );
});

describe('copying', () => {
  it('uses the shell clipboard, and the page clipboard when that fails or outside the shell', async () => {
    const pageCopies: string[] = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: async (text: string) => void pageCopies.push(text) },
    });
    const shell = installFakeShell();
    await copyToClipboard('one');
    installFakeShell(() => Promise.reject('no clipboard'));
    await copyToClipboard('two');
    removeFakeShell();
    await copyToClipboard('three');
    expect(shell.calls[0]).toEqual({ command: 'plugin:clipboard-manager|write_text', args: { text: 'one' }, options: undefined });
    expect(pageCopies).toEqual(['two', 'three']);
  });
});
