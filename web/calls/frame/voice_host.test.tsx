import { act, renderHook } from '@testing-library/react';
import type { Meeting } from '../api';
import { MEETING_HOST, VOICE_HOST } from './meeting_call_host';
import { useCallBackGuard } from './use_call_back_guard';

const meeting = (type: string): Meeting => ({ id: 'm', title: 'M', status: 'started', type });

it.each([
  ['voice_room', null],
  ['voice_call', null],
  ['meeting', 'Selected item is not a voice room'],
  ['call', 'Selected item is not a voice room'],
])('the voice host takes a %s: %s', (type, want) => expect(VOICE_HOST.refuse(meeting(type))).toBe(want));

it('the voice host returns home and does not start scheduled meetings; the meeting host does both the other way', () => {
  expect([VOICE_HOST.returnView, VOICE_HOST.startsScheduled, VOICE_HOST.callType]).toEqual(['home', false, 'audio']);
  expect([MEETING_HOST.returnView, MEETING_HOST.startsScheduled, MEETING_HOST.callType]).toEqual(['meeting', true, 'video']);
});

it('a back step during a call stays on the page and calls the guard instead, until the guard is off', () => {
  const onBack = vi.fn();
  const { rerender } = renderHook(({ on }) => useCallBackGuard(on, onBack), { initialProps: { on: true } });
  expect(window.history.state).toEqual({ call: true });
  const length = window.history.length;
  act(() => void window.dispatchEvent(new PopStateEvent('popstate', { state: null })));
  expect(onBack).toHaveBeenCalledTimes(1);
  expect([window.history.length, window.history.state]).toEqual([length + 1, { call: true }]);
  rerender({ on: false });
  act(() => void window.dispatchEvent(new PopStateEvent('popstate', { state: null })));
  expect(onBack).toHaveBeenCalledTimes(1);
});
