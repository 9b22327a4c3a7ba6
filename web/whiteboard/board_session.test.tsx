import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useSettledObjects, whiteboardStore as store } from './board_session';
import { box } from './lib/test_objects';

describe('settled objects', () => {
  it('hold still while a drag runs and follow once it is committed', () => {
    store.getState().reset('c1');
    store.getState().hydrate({ objects: [box('a', 0, 0)] });
    const { result } = renderHook(() => useSettledObjects());
    const before = result.current;
    act(() => store.getState().previewObjectChanges([{ id: 'a', x: 50 }]));
    expect(result.current).toBe(before);
    act(() => store.getState().previewObjectChanges([{ id: 'a', x: 80 }]));
    expect(result.current.get('a')!.x).toBe(0);
    act(() => store.getState().commitLiveEdit('move'));
    expect(result.current.get('a')!.x).toBe(80);
  });
});
