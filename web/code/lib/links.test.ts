import { beforeEach, describe, expect, it, vi } from 'vitest';

const opened = vi.fn();
vi.mock('../../app/bridge', () => ({ openExternalUrl: (url: string) => opened(url) }));
const { openWorkspaceLink } = await import('./links');

describe('links out of a workspace', () => {
  beforeEach(() => opened.mockReset());

  it.each([
    ['https://github.com/acme/relaunch', 'https://github.com/acme/relaunch'],
    ['http://git.example.test/pr/1', 'http://git.example.test/pr/1'],
  ])('opens %s through the system opener', (url, want) => {
    expect(openWorkspaceLink(url)).toBe(true);
    expect(opened).toHaveBeenCalledWith(want);
  });

  it.each([['javascript:alert(1)'], ['mailto:a@b.test'], ['file:///etc/passwd'], ['data:text/html,<b>x</b>'], ['not a url'], [''], [undefined]])('refuses %s', (url) => {
    expect(openWorkspaceLink(url)).toBe(false);
    expect(opened).not.toHaveBeenCalled();
  });
});
