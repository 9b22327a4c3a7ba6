import { render, screen } from '@testing-library/react';
import { Placeholder } from './placeholder';

it('says it runs in a plain browser when no desktop bridge is present', () => {
  render(<Placeholder />);
  expect(screen.getByText('Zentrova One')).toBeTruthy();
  expect(screen.getByTestId('bridge').textContent).toBe('browser (no desktop bridge)');
});
