import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { whiteboardStore as store } from '../board_session';
import { box, connector } from '../lib/test_objects';
import type { CanvasObject } from '../lib/types';
import { ObjectBox } from './object_box';
import { ConnectorToolbar, ObjectContextToolbar } from './object_toolbar';

const view = { x: 0, y: 0, zoom: 1 };

beforeEach(() => {
  store.getState().reset('c1');
  store.getState().hydrate({
    objects: [
      box('s', 100, 200, 200, 100, { type: 'STICKY', style: { stickyColor: 'teal' }, metadata: { text: 'Idea' } }),
      box('a', 0, 0, 100, 100), box('b', 300, 0, 100, 100),
      connector('c', 'a', 'b', { style: { endArrow: true, endCap: 'arrow' } }),
      box('locked', 0, 400, 100, 100, { locked: true }),
    ],
  });
});

const obj = (id: string) => store.getState().objects.get(id)!;

describe('renderers', () => {
  it.each<[string, Partial<CanvasObject>, (el: HTMLElement) => void]>([
    ['an unknown sticky colour as yellow', { type: 'STICKY', style: { stickyColor: 'teal' } }, (el) => expect((el.firstElementChild as HTMLElement).style.background).toBe('rgb(255, 244, 166)')],
    ['an ellipse with a corner radius as an ellipse', { type: 'SHAPE', style: { shape: 'ellipse', cornerRadius: 5 } }, (el) => expect((el.querySelector('[data-shape]') as HTMLElement).style.borderRadius).toBe('50%')],
    ['a library shape stretched to its box', { type: 'SHAPE', style: { shape: 'star' } }, (el) => expect(el.querySelector('svg')!.getAttribute('preserveAspectRatio')).toBe('none')],
    ['an unknown type as a dashed box', { type: 'WIDGET' }, (el) => expect(el.textContent).toBe('widget')],
    ['a task card without a title', { type: 'TASK', metadata: { priority: 'High', dueDate: '2026-12-24' } }, (el) => expect(el.textContent).toContain('Untitled taskHigh priority · Due 2026-12-24')],
    ['an empty text with its placeholder', { type: 'TEXT' }, (el) => expect(el.textContent).toBe('Type something…')],
    ['a chart with a bar per value', { type: 'CHART', metadata: { values: [1, 2] } }, (el) => expect(el.querySelectorAll('[data-bar]')).toHaveLength(2)],
  ])('draws %s', (_, extra, check) => {
    const { container } = render(<ObjectBox object={box('x', 0, 0, 100, 100, extra)} editing={false} />);
    check(container.firstElementChild as HTMLElement);
  });
});

describe('object toolbar', () => {
  it('scales a sticky with one undo step', () => {
    render(<ObjectContextToolbar object={obj('s')} viewport={view} selfUserId="me" />);
    fireEvent.click(screen.getByTitle('Scale'));
    fireEvent.click(screen.getByRole('menuitem', { name: 'L' }));
    expect(obj('s')).toMatchObject({ width: 300, height: 150, x: 50, y: 175 });
    act(() => store.getState().undo());
    expect(obj('s')).toMatchObject({ width: 200, height: 100 });
  });

  it('offers only Unlock on a locked object', () => {
    render(<ObjectContextToolbar object={obj('locked')} viewport={view} selfUserId="me" />);
    expect(screen.getAllByRole('button').map((b) => b.title)).toEqual(['Unlock']);
    fireEvent.click(screen.getByTitle('Unlock'));
    expect(obj('locked').locked).toBe(false);
  });

  it('closes an open menu on a press elsewhere', () => {
    render(<><ObjectContextToolbar object={obj('s')} viewport={view} selfUserId="me" /><p>elsewhere</p></>);
    fireEvent.click(screen.getByTitle('More'));
    expect(screen.getByRole('menu')).toBeTruthy();
    fireEvent.pointerDown(screen.getByText('elsewhere'));
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('swaps a connector and sets its caps', () => {
    render(<ConnectorToolbar object={obj('c')} viewport={view} />);
    fireEvent.click(screen.getByTitle('Swap direction'));
    expect(obj('c').style).toMatchObject({ startArrow: true, startCap: 'arrow' });
    expect(obj('c').metadata).toMatchObject({ startObjectId: 'b', endObjectId: 'a' });
  });

  it('follows its object through a drag, and a later edit keeps where the object went', () => {
    const { rerender } = render(<ObjectContextToolbar object={obj('s')} viewport={view} selfUserId="me" />);
    const bar = () => screen.getByRole('toolbar', { name: 'Object toolbar' }).style;
    expect([bar().left, bar().top]).toEqual(['200px', '134px']);
    act(() => store.getState().previewObjectChanges([{ id: 's', x: 300, y: 400 }]));
    rerender(<ObjectContextToolbar object={obj('s')} viewport={view} selfUserId="me" />);
    expect([bar().left, bar().top]).toEqual(['400px', '334px']);
    act(() => store.getState().commitLiveEdit('move'));
    rerender(<ObjectContextToolbar object={obj('s')} viewport={view} selfUserId="me" />);
    fireEvent.click(screen.getByTitle('Sticky options'));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Shape' }));
    expect(obj('s')).toMatchObject({ type: 'SHAPE', x: 300, y: 400 });
    // What the tools show follows the object's type and style.
    rerender(<ObjectContextToolbar object={obj('s')} viewport={view} selfUserId="me" />);
    expect(screen.getByTitle('Shape').textContent).toBe('Rounded');
    act(() => store.getState().applyBatch({ update: [{ id: 's', style: { ...obj('s').style, scale: 'l' } }] }));
    rerender(<ObjectContextToolbar object={obj('s')} viewport={view} selfUserId="me" />);
    expect(screen.getByTitle('Scale').textContent).toBe('L');
  });
});

