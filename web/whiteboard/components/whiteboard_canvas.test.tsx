import { act, fireEvent, render, screen } from '@testing-library/react';
import { Profiler } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { whiteboardStore as store } from '../board_session';
import { connectorDrawing } from '../lib/drawing';
import { box, connector } from '../lib/test_objects';
import { WhiteboardCanvas } from './whiteboard_canvas';

/** What the drag canvas was asked to draw: jsdom has no 2D context, so one that records its calls. */
const drawn: { name: string; args: unknown[]; style: unknown }[] = [];
class RecordedPath { constructor(readonly d: string) {} }
function recordingContext() {
  const state: Record<string | symbol, unknown> = {};
  return new Proxy(state, {
    get: (target, key) => (key in target ? target[key] : (...args: unknown[]) => { drawn.push({ name: String(key), args, style: target.strokeStyle }); }),
    set: (target, key, value) => { target[key] = value; return true; },
  });
}
/** The paths the drag canvas stroked in its latest drawing, with their colour. */
const canvasPaths = () => {
  const last = drawn.map((c) => c.name).lastIndexOf('clearRect');
  return drawn.slice(last).filter((c) => c.name === 'stroke' && c.args[0] instanceof RecordedPath).map((c) => ({ d: (c.args[0] as RecordedPath).d, stroke: c.style }));
};

beforeAll(() => {
  // jsdom has no pointer events; a mouse event with a pointer id carries what the canvas reads.
  if (!('PointerEvent' in window)) {
    class PointerEvent extends MouseEvent {
      pointerId = 1;
    }
    Object.assign(window, { PointerEvent });
  }
  if (!('ResizeObserver' in window)) Object.assign(window, { ResizeObserver: class { observe() {} disconnect() {} } });
});

beforeEach(() => {
  drawn.length = 0;
  vi.stubGlobal('Path2D', RecordedPath);
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(() => recordingContext() as unknown as CanvasRenderingContext2D);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

beforeEach(() => {
  store.getState().reset('c1');
  store.getState().hydrate({ objects: [box('a', 0, 0, 100, 100), box('b', 300, 0, 100, 100), connector('ab', 'a', 'b')] });
});

const canvas = () => screen.getByTestId('whiteboard-canvas');
const pointer = (kind: 'pointerDown' | 'pointerMove' | 'pointerUp', x: number, y: number, extra: object = {}) =>
  act(() => { fireEvent[kind](canvas(), { clientX: x, clientY: y, button: 0, pointerId: 1, ...extra }); });
const key = (k: string, extra: object = {}) => act(() => { fireEvent.keyDown(window, { key: k, ...extra }); });

describe('the canvas', () => {
  it('places a sticky note where the pointer is pressed and returns to the select tool', () => {
    render(<WhiteboardCanvas readOnly={false} selfUserId="me" />);
    act(() => store.getState().setTool('sticky'));
    pointer('pointerDown', 500, 400);
    pointer('pointerUp', 500, 400);
    const s = store.getState();
    const made = s.objects.get(s.selection[0]!)!;
    expect(made).toMatchObject({ type: 'STICKY', x: 500, y: 400, width: 200, height: 200 });
    expect(s.tool).toBe('select');
    expect(s.pending.create.has(made.id)).toBe(true);
  });

  it('moves an object by a drag as one undoable edit and re-measures its connector', () => {
    render(<WhiteboardCanvas readOnly={false} selfUserId="me" />);
    pointer('pointerDown', 50, 50);
    pointer('pointerMove', 51, 51);
    expect(store.getState().objects.get('a')!.x).toBe(0);
    pointer('pointerMove', 90, 250);
    pointer('pointerUp', 90, 250);
    const s = store.getState();
    expect(s.objects.get('a')).toMatchObject({ x: 40, y: 200 });
    expect(s.undoStack.map((e) => e.label)).toEqual(['move']);
    expect(s.pending.update.get('ab')).toMatchObject({ id: 'ab' });
    act(() => s.undo());
    expect(store.getState().objects.get('a')).toMatchObject({ x: 0, y: 0 });
  });

  it('draws the dragged object on a sliding layer and its bent connector anew on the drag canvas while the rest stays, other members\' edits included', () => {
    store.getState().hydrate({ objects: [box('a', 0, 0, 100, 100), box('b', 300, 0, 100, 100), connector('ab', 'a', 'b'), box('c', 150, 150, 40, 40)] });
    render(<WhiteboardCanvas readOnly={false} selfUserId="me" />);
    const inLayer = (testId: string) => [...screen.getByTestId(testId).querySelectorAll('[data-object-id],[data-connector-id]')]
      .map((el) => el.getAttribute('data-object-id') ?? el.getAttribute('data-connector-id')).sort();
    const route = () => connectorDrawing(store.getState().objects.get('ab')!, store.getState().objects)!.path;
    pointer('pointerDown', 50, 50);
    pointer('pointerMove', 60, 100);
    expect(inLayer('drag-layer')).toEqual(['a']);
    // The bent connector leaves the SVG for the drag canvas, which draws its route as the store has it now.
    expect(screen.getByTestId('drag-lines').tagName).toBe('CANVAS');
    expect(document.querySelector('[data-connector-id="ab"]')).toBeNull();
    expect(canvasPaths()).toEqual([{ d: route(), stroke: '#68758a' }]);
    expect(document.querySelectorAll('[data-object-id="a"]')).toHaveLength(1);
    const bent = route();
    act(() => store.getState().applyRemote({ updated: [{ id: 'c', x: 160 }] }));
    pointer('pointerMove', 65, 105);
    expect((document.querySelector('[data-object-id="c"]') as HTMLElement).style.left).toBe('160px');
    // Drawn where it was at the lift, slid by the drag: where the store has it now.
    const a = store.getState().objects.get('a')!;
    expect(a.x).toBe(15);
    expect((document.querySelector('[data-object-id="a"]') as HTMLElement).style.left).toBe('0px');
    expect(screen.getByTestId('drag-layer').style.transform).toBe(`translate(${a.x}px, ${a.y}px)`);
    expect(route()).not.toBe(bent);
    expect(canvasPaths()).toEqual([{ d: route(), stroke: '#68758a' }]);
    pointer('pointerUp', 65, 105);
    expect(screen.queryByTestId('drag-layer')).toBeNull();
    expect(screen.queryByTestId('drag-lines')).toBeNull();
    expect((document.querySelector('[data-object-id="a"]') as HTMLElement).style.left).toBe('15px');
    expect(document.querySelector('[data-object-id="a"]')!.closest('[data-testid="drag-layer"]')).toBeNull();
    // Back in the SVG, along the committed route.
    expect(document.querySelector('[data-connector-id="ab"] path')!.getAttribute('d')).toBe(route());
  });

  it('draws the snap guides on the drag canvas, not the surface, and renders the surface only at the lift and for other members\' edits', () => {
    store.getState().hydrate({ objects: [box('a', 0, 0, 100, 100), box('b', 300, 0, 100, 100), connector('ab', 'a', 'b'), box('c', 150, 150, 40, 40)] });
    let commits = 0;
    render(<Profiler id="surface" onRender={() => { commits++; }}><WhiteboardCanvas readOnly={false} selfUserId="me" /></Profiler>);
    pointer('pointerDown', 50, 50);
    pointer('pointerMove', 70, 90);
    const lifted = commits;
    // a's right edge 2 units from c's left: snapped onto it, with a guide through x = 150.
    pointer('pointerMove', 98, 130);
    pointer('pointerMove', 99, 131);
    expect(store.getState().objects.get('a')).toMatchObject({ x: 50, y: 81 });
    expect(commits).toBe(lifted);
    const guide = drawn.slice(drawn.map((c) => c.name).lastIndexOf('clearRect')).filter((c) => c.name === 'moveTo' || c.name === 'lineTo').slice(-2).map((c) => c.args);
    expect(guide).toEqual([[150, expect.any(Number)], [150, expect.any(Number)]]);
    expect(document.querySelectorAll('line[stroke="#ff2d78"]')).toHaveLength(0);
    act(() => store.getState().applyRemote({ updated: [{ id: 'c', y: 160 }] }));
    expect(commits).toBeGreaterThan(lifted);
    // A change of the dragged object's look shows on the sliding layer at once.
    const fillOfA = () => screen.getByTestId('drag-layer').querySelector('[data-object-id="a"]')!.innerHTML;
    expect(fillOfA()).not.toMatch(/#ffd400|rgb\(255, 212, 0\)/);
    act(() => store.getState().applyRemote({ updated: [{ id: 'a', style: { fill: '#ffd400' } }] }));
    expect(fillOfA()).toMatch(/#ffd400|rgb\(255, 212, 0\)/);
    pointer('pointerMove', 100, 131);
    expect(store.getState().objects.get('a')).toMatchObject({ style: { fill: '#ffd400' } });
    pointer('pointerUp', 100, 131);
    expect(store.getState().undoStack.map((e) => e.label)).toEqual(['move']);
  });

  it('slides a connector between two dragged objects, and their selection frame, without drawing them again', () => {
    render(<WhiteboardCanvas readOnly={false} selfUserId="me" />);
    act(() => store.getState().setSelection(['a', 'b']));
    pointer('pointerDown', 50, 50, { shiftKey: false });
    pointer('pointerMove', 80, 90);
    const layer = screen.getByTestId('drag-layer');
    expect([...layer.querySelectorAll('[data-object-id],[data-connector-id]')].map((el) => el.getAttribute('data-object-id') ?? el.getAttribute('data-connector-id')).sort()).toEqual(['a', 'ab', 'b']);
    expect(screen.getByTestId('drag-lines').querySelector('[data-connector-id]')).toBeNull();
    const frame = layer.querySelector<HTMLElement>('[data-selection-frame]');
    const drawn = document.querySelector('[data-connector-id="ab"] path')!.getAttribute('d');
    pointer('pointerMove', 120, 140);
    expect(layer.style.transform).toBe('translate(70px, 90px)');
    expect(document.querySelector('[data-connector-id="ab"] path')!.getAttribute('d')).toBe(drawn);
    expect(frame?.style.left).toBe('-20px');
    pointer('pointerUp', 120, 140);
    expect(store.getState().objects.get('b')).toMatchObject({ x: 370, y: 90 });
  });

  it.each([
    ['a commenter pins a comment where they press', true, 1],
    ['a viewer cannot', false, 0],
  ])('%s with the comment tool, and moves nothing', (_name, canComment, placed) => {
    const places: unknown[] = [];
    render(<WhiteboardCanvas readOnly canComment={canComment} selfUserId="me" onPlaceComment={(p) => places.push(p)} />);
    act(() => store.getState().setTool('comment'));
    pointer('pointerDown', 50, 50);
    pointer('pointerMove', 90, 90);
    pointer('pointerUp', 90, 90);
    expect(places).toHaveLength(placed);
    if (placed) expect(places[0]).toEqual({ x: 50, y: 50 });
    expect(store.getState().objects.get('a')).toMatchObject({ x: 0, y: 0 });
    expect(store.getState().pending.update.size).toBe(0);
  });

  it('does not move for a press that travels less than 3 pixels', () => {
    render(<WhiteboardCanvas readOnly={false} selfUserId="me" />);
    pointer('pointerDown', 50, 50);
    pointer('pointerMove', 52, 51);
    pointer('pointerUp', 52, 51);
    expect(store.getState().undoStack).toEqual([]);
  });

  it('deletes the selection with its connectors, and nudges it with the arrows', () => {
    render(<WhiteboardCanvas readOnly={false} selfUserId="me" />);
    act(() => store.getState().setSelection(['b']));
    key('ArrowRight', { shiftKey: true });
    expect(store.getState().objects.get('b')!.x).toBe(324);
    key('Delete');
    expect([...store.getState().objects.keys()]).toEqual(['a']);
  });

  it('on a read-only board selects and zooms but changes nothing', () => {
    render(<WhiteboardCanvas readOnly selfUserId="me" />);
    key('a', { ctrlKey: true });
    expect(store.getState().selection).toHaveLength(3);
    key('Delete');
    key('ArrowLeft');
    key('=');
    expect(store.getState().objects.size).toBe(3);
    expect(store.getState().objects.get('a')!.x).toBe(0);
    expect(store.getState().viewport.zoom).toBeCloseTo(1.2);
    expect(store.getState().hasUnsavedChanges()).toBe(false);
  });

  it('keeps zoom within 10 % and 400 %', () => {
    render(<WhiteboardCanvas readOnly={false} selfUserId="me" />);
    for (let i = 0; i < 30; i++) key('=');
    expect(store.getState().viewport.zoom).toBe(4);
    for (let i = 0; i < 60; i++) key('-');
    expect(store.getState().viewport.zoom).toBe(0.1);
  });

  it('draws other members’ cursors with their names', () => {
    render(<WhiteboardCanvas readOnly={false} selfUserId="me" />);
    act(() => store.getState().setCursor('u2', { userId: 'u2', x: 10, y: 20, name: 'Mona Manager', color: '#059669' }));
    expect(screen.getByText('Mona Manager')).toBeTruthy();
  });
});
