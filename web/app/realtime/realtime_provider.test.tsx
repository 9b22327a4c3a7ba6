import { render } from '@testing-library/react';
import { useRealtime } from './realtime_context';

it('useRealtime outside its provider says so', () => {
  const Probe = () => {
    useRealtime();
    return null;
  };
  vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(() => render(<Probe />)).toThrow('useRealtime must be used within RealtimeProvider');
});
