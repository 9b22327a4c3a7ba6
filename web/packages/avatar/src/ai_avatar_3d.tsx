import { Component, Suspense, lazy, useCallback, useEffect, useState, type ReactNode } from 'react';
import type { Weights } from './visemes';
import { canDrawWebGL } from './webgl';

export const LOADING_TEXT = 'Loading 3D avatar…';

// three.js is large: it loads with the first avatar, not with the page.
const AvatarScene = lazy(() => import('./avatar_scene'));

export interface AiAvatar3DProps {
  /** The model (glTF binary); an address not starting with "http" is taken against the page's base. */
  url?: string | null;
  weights: Readonly<Weights>;
  speaking?: boolean;
  /** Shown while the model loads, and instead of it when it cannot be shown. */
  fallback?: ReactNode;
}

/** Resolves the model's address against the page's base address unless it is already absolute. */
export function modelAddress(url: string, base: string = document.baseURI): string {
  return /^http/i.test(url) ? url : new URL(url, base).href;
}

/**
 * The interviewer as a talking 3-D head. Falls back for good (the fallback stays) when there is no
 * model, the page cannot draw WebGL, loading fails, or the model has no morph targets to move.
 */
export function AiAvatar3D({ url, weights, fallback }: AiAvatar3DProps) {
  const shownFallback = fallback ?? <div className="flex h-full w-full items-center justify-center text-sm text-slate-400">{LOADING_TEXT}</div>;
  const [mounted, setMounted] = useState(false);
  const [failed, setFailed] = useState(false);
  const [ready, setReady] = useState(false);
  useEffect(() => {
    setMounted(true);
    if (!canDrawWebGL()) setFailed(true);
  }, []);
  const onReady = useCallback(() => setReady(true), []);
  const onUnusable = useCallback(() => setFailed(true), []);

  if (!url || !mounted || failed) return <div className="relative h-full w-full" data-avatar="fallback">{shownFallback}</div>;
  return (
    <div className="relative h-full w-full" data-avatar="3d">
      <SceneBoundary onError={onUnusable}>
        <Suspense fallback={null}>
          <AvatarScene url={modelAddress(url)} weights={weights} onReady={onReady} onUnusable={onUnusable} />
        </Suspense>
      </SceneBoundary>
      {!ready && <div className="absolute inset-0">{shownFallback}</div>}
    </div>
  );
}

class SceneBoundary extends Component<{ onError: () => void; children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  componentDidCatch(error: unknown) {
    console.warn('[AiAvatar3D] the model could not be shown; using fallback', error);
    this.props.onError();
  }

  render() {
    return this.state.failed ? null : this.props.children;
  }
}
