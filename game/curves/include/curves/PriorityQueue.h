#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A binary heap of fixed capacity, smallest first by default. Pushing past the capacity or popping
// an empty queue is an out_of_range error; callers size the queue and check Count().
template <class T>
class PriorityQueue {
public:
    // Negative when x comes first, positive when y does.
    using Comparer = std::function<int(const T& x, const T& y)>;

    PriorityQueue(int maxSize, Comparer comparer)
        : _comparer(std::move(comparer)), _heap(Capacity(maxSize)) {}
    // type 0 orders by T's own comparison, smallest first; any other value reverses it.
    PriorityQueue(int maxSize, int type) : _type(type), _heap(Capacity(maxSize)) {}

    void Push(T x) {
        if (_sz >= static_cast<int>(_heap.size())) {
            throw std::out_of_range("PriorityQueue.Push: the queue is full (capacity " +
                                    std::to_string(_heap.size()) + ")");
        }
        int slot = _sz++;
        _count = _sz;
        while (slot > 0) {
            int parent = (slot - 1) / 2;
            if (Compare(_heap[parent], x) <= 0)
                break;
            _heap[slot] = std::move(_heap[parent]);
            slot = parent;
        }
        _heap[slot] = std::move(x);
    }

    T Pop() {
        if (_sz == 0)
            throw std::out_of_range("PriorityQueue.Pop: the queue is empty");
        _count = --_sz;
        // The last element stays in the root slot, which is what Peek on the emptied queue shows.
        if (_sz == 0)
            return _heap[0];
        T root = std::move(_heap[0]);
        T last = std::move(_heap[_sz]);
        int slot = 0;
        while (2 * slot + 1 < _sz) {
            int child = 2 * slot + 1;
            if (child + 1 < _sz && Compare(_heap[child + 1], _heap[child]) < 0)
                ++child;
            if (Compare(_heap[child], last) >= 0)
                break;
            _heap[slot] = std::move(_heap[child]);
            slot = child;
        }
        _heap[slot] = std::move(last);
        return root;
    }

    int Count() const { return _count; }

    // On an empty queue: whatever the root slot holds (a default value if never filled).
    const T& Peek() const {
        if (_heap.empty())
            throw std::out_of_range("PriorityQueue.Peek: the queue has no capacity");
        return _heap[0];
    }

    bool Contains(const T& x) const {
        for (int k = 0; k < _sz; ++k) {
            if (_heap[k] == x)
                return true;
        }
        return false;
    }

    void Clear() {
        while (_sz > 0)
            Pop();
    }

    // Walks the elements in priority order: the first MoveNext pops them all, and each step pushes
    // one back, so a finished walk leaves the queue as it was. While it runs, the queue holds only
    // the elements already visited.
    class Enumerator {
    public:
        explicit Enumerator(PriorityQueue& queue) : queue_(&queue) {}
        bool MoveNext() {
            if (!started_) {
                started_ = true;
                while (queue_->Count() > 0)
                    ordered_.push_back(queue_->Pop());
            }
            if (next_ >= ordered_.size())
                return false;
            queue_->Push(ordered_[next_]);
            current_ = next_++;
            return true;
        }
        const T& Current() const { return ordered_.at(current_); }

    private:
        PriorityQueue* queue_;
        std::vector<T> ordered_;
        size_t next_ = 0;
        size_t current_ = 0;
        bool started_ = false;
    };

    Enumerator GetEnumerator() { return Enumerator(*this); }

    std::vector<T> ToArray() {
        std::vector<T> result;
        result.reserve(_sz);
        Enumerator walk = GetEnumerator();
        while (walk.MoveNext())
            result.push_back(walk.Current());
        return result;
    }

private:
    Comparer _comparer;
    int _type = 0;
    std::vector<T> _heap;
    int _sz = 0;
    int _count = 0;

    static size_t Capacity(int maxSize) {
        if (maxSize < 0)
            throw std::invalid_argument("PriorityQueue: maxSize " + std::to_string(maxSize) + " is negative");
        return static_cast<size_t>(maxSize);
    }

    int Compare(const T& x, const T& y) const {
        if (_comparer)
            return _comparer(x, y);
        return _type == 0 ? OwnOrder(x, y) : OwnOrder(y, x);
    }

    static int OwnOrder(const T& x, const T& y) { return x < y ? -1 : (y < x ? 1 : 0); }
};
