import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { toastStore } from '@zentrova-one/ui';
import { whiteboardStore as store } from '../board_session';
import { box } from '../lib/test_objects';

const opened: string[] = [];
vi.mock('../../app/bridge', () => ({ openExternalUrl: async (url: string) => { opened.push(url); return true; } }));

const { WhiteboardCanvas } = await import('./whiteboard_canvas');
const { LINK_REFUSED_TEXT } = await import('./board_page_links');

beforeAll(() => {
  if (!('ResizeObserver' in window)) Object.assign(window, { ResizeObserver: class { observe() {} disconnect() {} } });
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(() => null);
});

beforeEach(() => {
  opened.length = 0;
});

const withLink = (id: string, linkUrl: unknown) => ({ ...box(id, 0, 0, 120, 80), metadata: { text: id, linkUrl } });

describe('the link badge of an object', () => {
  it('opens an https link outside the app, from a read-only board too', () => {
    store.getState().reset('c1');
    store.getState().hydrate({ objects: [withLink('s', 'https://example.com/plan'), box('plain', 300, 0, 100, 100)] });
    render(<WhiteboardCanvas readOnly selfUserId="u" />);
    const badges = screen.getAllByRole('button', { name: 'Open link' });
    expect(badges).toHaveLength(1);
    act(() => { fireEvent.click(badges[0]!); });
    expect(opened).toEqual(['https://example.com/plan']);
    expect(store.getState().selection).toEqual([]);
  });

  it('refuses a javascript: link with a message and opens nothing', () => {
    store.getState().reset('c1');
    store.getState().hydrate({ objects: [withLink('s', 'javascript:alert(1)')] });
    render(<WhiteboardCanvas readOnly={false} selfUserId="u" />);
    act(() => { fireEvent.click(screen.getByRole('button', { name: 'Open link' })); });
    expect(opened).toEqual([]);
    expect(toastStore.getState().toasts.at(-1)?.message).toBe(LINK_REFUSED_TEXT);
  });
});
