// Keeps the browser's back step from leaving a call: a history entry marked `call` stays in place.
import { useEffect, useRef } from 'react';

/**
 * While `active`, the page holds a history entry marked `call` and pushes it
 * back after every back step, calling `onBack` instead of leaving.
 */
export function useCallBackGuard(active: boolean, onBack: () => void): void {
  const latest = useRef(onBack);
  latest.current = onBack;
  useEffect(() => {
    if (!active) return;
    const marked = () => (window.history.state as { call?: boolean } | null)?.call === true;
    if (!marked()) window.history.pushState({ call: true }, '');
    const onPop = () => {
      window.history.pushState({ call: true }, '');
      latest.current();
    };
    window.addEventListener('popstate', onPop);
    return () => window.removeEventListener('popstate', onPop);
  }, [active]);
}
