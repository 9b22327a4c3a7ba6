import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toastStore } from '@zentrova-one/ui';

const opened: string[] = [];
vi.mock('../../app/bridge', () => ({ openExternalUrl: async (url: string) => { opened.push(url); return true; } }));

const { openBoardLink, BOARD_PAGE_TEXT } = await import('./board_page');

beforeEach(() => {
  opened.length = 0;
});

describe('links on objects', () => {
  it.each(['javascript:alert(1)', 'file:///etc/passwd', 'data:text/html,hi', '/?view=files', 'zentrova-one://canvas/x'])('refuses %s with a message and opens nothing', (url) => {
    expect(openBoardLink(url)).toBe(false);
    expect(opened).toEqual([]);
    expect(toastStore.getState().toasts.at(-1)?.message).toBe(BOARD_PAGE_TEXT.linkRefused);
  });

  it('hands a web address to the system opener', () => {
    expect(openBoardLink(' https://example.com/plan ')).toBe(true);
    expect(opened).toEqual(['https://example.com/plan']);
  });
});
