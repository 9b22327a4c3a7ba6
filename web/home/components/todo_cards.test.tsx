import { useState } from 'react';
import { fireEvent, render, screen } from '@testing-library/react';
import type { PersonalTodo } from '../types';
import { FocusList } from './todo_cards';

function Harness() {
  const [todos, setTodos] = useState<PersonalTodo[]>([
    { id: 'a', title: 'Write notes', dueDate: '2026-12-16' },
    { id: 'b', title: 'Book room', dueDate: '2026-12-18' },
  ]);
  const toggle = (todo: PersonalTodo) =>
    setTodos((list) => list.map((t) => (t.id === todo.id ? { ...t, completedAt: t.completedAt ? null : '2026-12-16T10:00:00Z' } : t)));
  return <FocusList todos={todos} today="2026-12-16" onToggle={toggle} />;
}

describe('My Focus Today', () => {
  it('completing a to-do moves it after the open ones and raises the completed count', () => {
    render(<Harness />);
    expect(screen.getByTestId('focus-count').textContent).toBe('0 / 2 completed');
    fireEvent.click(screen.getByRole('checkbox', { name: 'Write notes' }));
    expect(screen.getByTestId('focus-count').textContent).toBe('1 / 2 completed');
    const rows = screen.getAllByRole('checkbox').map((b) => b.getAttribute('aria-label'));
    expect(rows).toEqual(['Book room', 'Write notes']);
    expect(screen.getByTestId('focus-list').textContent).toContain('Done');
  });
});
