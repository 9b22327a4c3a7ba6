import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { AiAnswerView } from './ai_answer_view';

describe('an AI answer', () => {
  it('shows markup in the answer as text, in prose and in code blocks alike', () => {
    const { container } = render(<AiAnswerView answer={'Try <img src=x onerror="window.hacked=1"> here.\n```html\n<script>window.hacked=1</script>\n```'} />);
    expect(container.querySelector('img, script')).toBeNull();
    expect(screen.getByText(/Try <img src=x onerror="window.hacked=1"> here\./)).toBeTruthy();
    expect(screen.getByText('<script>window.hacked=1</script>')).toBeTruthy();
  });
});
