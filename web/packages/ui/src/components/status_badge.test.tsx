import { render, screen } from '@testing-library/react';
import { StatusBadge, statusBadgeLook } from './status_badge';

describe('StatusBadge', () => {
  it.each([
    ['active', 'success', 'active'],
    ['Approved', 'success', 'Approved'],
    ['present', 'success', 'present'],
    ['PAID', 'success', 'PAID'],
    ['completed', 'success', 'completed'],
    ['pending', 'warning', 'pending'],
    ['requested', 'warning', 'requested'],
    ['draft', 'warning', 'draft'],
    ['processing', 'warning', 'processing'],
    ['manager_approved', 'warning', 'awaiting hr'],
    ['MANAGER_APPROVED', 'warning', 'awaiting hr'],
    ['rejected', 'error', 'rejected'],
    ['Cancelled', 'error', 'Cancelled'],
    ['inactive', 'error', 'inactive'],
    ['absent', 'error', 'absent'],
    ['terminated', 'error', 'terminated'],
    ['on_hold', 'secondary', 'on_hold'],
    ['constructor', 'secondary', 'constructor'],
    ['', 'secondary', 'unknown'],
    [null, 'secondary', 'unknown'],
    [undefined, 'secondary', 'unknown'],
  ])('status %j shows %s "%s"', (status, variant, label) => {
    expect(statusBadgeLook(status)).toEqual({ variant, label });
  });

  it('renders the label in its variant', () => {
    render(<StatusBadge status="MANAGER_APPROVED" />);
    expect(screen.getByText('awaiting hr').getAttribute('data-variant')).toBe('warning');
  });
});
