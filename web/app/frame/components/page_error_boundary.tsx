import { Component, type ErrorInfo, type ReactNode } from 'react';
import { humanizeError } from '../../api';
import { PAGE_TEXT as T } from './page_texts';

interface Props {
  children: ReactNode;
  /** Replaces the default error block. */
  fallback?: ReactNode;
  /** A change of this key (the view) clears a caught failure. */
  resetKey?: string;
}

interface State {
  error: unknown;
  failed: boolean;
}

/** Keeps a failing page inside its own box so the frame around it goes on working. */
export class PageErrorBoundary extends Component<Props, State> {
  state: State = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): Partial<State> {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown, _info: ErrorInfo): void {
    console.error('App error:', error);
  }

  componentDidUpdate(previous: Props): void {
    if (this.state.failed && previous.resetKey !== this.props.resetKey) this.setState({ error: null, failed: false });
  }

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    if (this.props.fallback !== undefined) return this.props.fallback;
    return (
      <div role="alert" data-testid="page-error" className="flex h-full flex-col items-center justify-center gap-2 p-8 text-center">
        <h1 className="text-lg font-semibold text-text">{T.errorTitle}</h1>
        <p className="max-w-md text-sm text-text-secondary">{humanizeError(this.state.error, T.errorFallback)}</p>
      </div>
    );
  }
}
