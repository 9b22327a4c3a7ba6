import { useEffect, useRef, useState } from 'react';
import { TYPEWRITER_TICK_MS, typewriterStep } from '../assistant_rules';

/** Types `text` out on screen: every 24 ms a few more characters, until complete. */
export function useTypewriter(text: string, enabled: boolean): string {
  const [shown, setShown] = useState(enabled ? '' : text);
  const done = useRef(!enabled);
  useEffect(() => {
    if (done.current) {
      setShown(text);
      return;
    }
    const step = typewriterStep(text.length);
    let length = 0;
    const timer = setInterval(() => {
      length = Math.min(text.length, length + step);
      setShown(text.slice(0, length));
      if (length >= text.length) {
        done.current = true;
        clearInterval(timer);
      }
    }, TYPEWRITER_TICK_MS);
    return () => clearInterval(timer);
  }, [text]);
  return shown;
}
